// Built with the flags every target of the tree gets. The program itself makes
// no libc call that fortification guards, so this one call shows whether
// _FORTIFY_SOURCE reaches the compiler: its size is known only at run time, so
// only the checked variant of the call can guard the buffer.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  char name[16];
  const std::size_t size = std::strtoul(argc > 1 ? argv[1] : "16", nullptr, 10);
  std::snprintf(name, size, "%s", argv[0]);
  return name[0] == '\0';
}
