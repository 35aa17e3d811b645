# Shared by the install tests: arguments, a private scratch dir, and the checks on an installed tree.
set -euo pipefail

build_dir=$1 version=$2 app_id=$3 icon_sizes=$4
IFS=',' read -r -a icon_sizes <<<"$icon_sizes"
[ ${#icon_sizes[@]} -gt 0 ] || { echo "no icon sizes given" >&2; exit 2; }

scratch=$(mktemp -d "${TMPDIR:-/tmp}/ombrivo-install.XXXXXX")
cleanup_scratch() { rm -rf "$scratch"; }
trap cleanup_scratch EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Width and height from the PNG header, so a file drawn at the wrong size is caught.
png_size() {
  local w h
  read -r w h < <(od -An -tu4 --endian=big -j16 -N8 "$1")
  echo "${w}x${h}"
}

desktop_key() { sed -n "s/^$2=//p" "$1" | head -n1; }

# $1: the installed prefix as seen on disk.
check_tree() {
  local usr=$1 share=$1/share
  [ -x "$usr/bin/ombrivo" ] || fail "no executable $usr/bin/ombrivo"

  # Named after the AppStream id, as software centres look it up.
  local desktop=$share/applications/$app_id.desktop
  [ -f "$desktop" ] || fail "no desktop entry at $desktop"
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $desktop"
  [ "$(desktop_key "$desktop" Name)" = "Ombrivo" ] || fail "Name is not Ombrivo"
  [ "$(desktop_key "$desktop" GenericName)" = "Web Tarayıcısı" ] || fail "GenericName is not Turkish"
  [ "$(desktop_key "$desktop" Comment)" = "Web sayfalarını açık ya da gizli dolaşın" ] ||
    fail "Comment is not the Turkish one"
  case "$(desktop_key "$desktop" Categories)" in
    *Network\;*WebBrowser\;*) ;;
    *) fail "Categories lack Network;WebBrowser;" ;;
  esac
  # The launcher must find what was installed next to it.
  local exec icon
  exec=$(desktop_key "$desktop" Exec)
  [ -x "$usr/bin/${exec%% *}" ] || fail "Exec=$exec names no installed program"
  icon=$(desktop_key "$desktop" Icon)
  [ "$icon" = ombrivo ] || fail "Icon=$icon"

  local hicolor=$share/icons/hicolor
  for s in "${icon_sizes[@]}"; do
    local png=$hicolor/${s}x${s}/apps/$icon.png
    [ -f "$png" ] || fail "no $png"
    [ "$(png_size "$png")" = "${s}x${s}" ] || fail "$png is $(png_size "$png"), not ${s}x${s}"
  done
  [ -f "$hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon"
  for s in 16 22 24 32 48 64 128; do
    [ -f "$hicolor/${s}x${s}/apps/$icon.png" ] || fail "theme size $s missing"
  done

  local metainfo=$share/metainfo/$app_id.metainfo.xml
  [ -f "$metainfo" ] || fail "no $metainfo"
  appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"
  # The tree check also finds the launchable's desktop file and the icon beside the metainfo.
  appstreamcli validate-tree --no-net "$usr" || fail "appstreamcli rejects the installed tree"
  grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id differs from its file name"
  grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
    fail "metainfo does not launch $app_id.desktop"
  grep -q '<summary xml:lang="tr">' "$metainfo" || fail "metainfo has no Turkish summary"
  local doc=$share/doc/ombrivo
  grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' "$doc/copyright" ||
    fail "no machine-readable copyright in $doc"
  [ "$(zcat "$doc/changelog.gz" | head -n1 | cut -d' ' -f2)" = "($version)" ] ||
    fail "the changelog's newest entry is not $version"
  local page=$share/man/man1/ombrivo.1.gz
  [ -f "$page" ] || fail "no manual page $page"
  # The page must render without a warning, in Turkish with an English section.
  local rendered
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
    fail "man cannot render $page"
  [ -z "$rendered" ] || fail "man warns about $page: $rendered"
  zcat "$page" | grep -q '^\.SH AÇIKLAMA$' || fail "the manual page has no Turkish description"
  zcat "$page" | grep -q '^\.SH ENGLISH$' || fail "the manual page has no English section"

  # Releases are newest first: the first one must be this build's version.
  local newest
  newest=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n1 | cut -d'"' -f2)
  [ "$newest" = "$version" ] || fail "newest release in metainfo is '$newest', the project is $version"
}

# Debian's hardening as the ELF shows it: a position-independent executable,
# relocations read-only after start (RELRO, every symbol bound at start), and
# the stack protector's failure handler linked in.
check_hardened() {
  # Read whole before matching: grep -q would end a pipe early under pipefail.
  local elf=$1 header dynamic segments symbols
  header=$(readelf -hW "$elf") || fail "$elf is no ELF file"
  dynamic=$(readelf -dW "$elf") segments=$(readelf -lW "$elf") symbols=$(readelf --dyn-syms -W "$elf")
  grep -q 'Type: *DYN' <<<"$header" || fail "$elf is not position-independent"
  grep -Eq '\(FLAGS_1\).*Flags:.* PIE' <<<"$dynamic" || fail "$elf carries no PIE flag"
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$elf has no RELRO segment"
  grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*Flags:.* NOW' <<<"$dynamic" || fail "$elf is not bound at start (BINDNOW)"
  grep -q ' __stack_chk_fail@' <<<"$symbols" || fail "$elf has no stack protector"
}
