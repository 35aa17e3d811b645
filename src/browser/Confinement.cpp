#include "browser/Confinement.h"

#include <webkit2/webkit2.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "browser/WebBrowser.h"
#include "framework/Wait.h"

namespace browser {

void FilterUnref::operator()(WebKitUserContentFilter* filter) const noexcept {
  if (filter) webkit_user_content_filter_unref(filter);
}

namespace {

constexpr const char* kOriginKey = "ombrivo-confined-origin";

// Compiling a rule list takes milliseconds; the engine's process may be busy.
constexpr unsigned kCompileTimeoutMs = 10000;

// Link hints that make the engine look up or connect to a host before any
// request, which the rule list does not see.
constexpr const char* kHostHints[] = {"LinkDNSPrefetch", "LinkPreconnect", "LinkPreconnectEarlyHints",
                                      "LinkPrefetch"};

template <class Each>
void ForEachFeature(Each each) {
  const std::unique_ptr<WebKitFeatureList, decltype(&webkit_feature_list_unref)> features(
      webkit_settings_get_all_features(), &webkit_feature_list_unref);
  for (gsize i = 0; i < webkit_feature_list_get_length(features.get()); ++i)
    each(webkit_feature_list_get(features.get(), i));
}

void SetFeature(WebKitSettings* settings, const char* identifier, bool enabled) {
  ForEachFeature([&](WebKitFeature* feature) {
    if (std::strcmp(webkit_feature_get_identifier(feature), identifier) == 0)
      webkit_settings_set_feature_enabled(settings, feature, enabled);
  });
}

// The rule list's url-filter is a regular expression, written inside JSON.
std::string RulesFor(const std::string& origin) {
  std::string pattern = "^";
  for (char c : origin) {
    if (std::strchr(".*+?^$()[]{}|\\", c)) pattern += '\\';
    pattern += c;
  }
  std::string json_pattern;
  for (char c : pattern) {
    if (c == '\\' || c == '"') json_pattern += '\\';
    json_pattern += c;
  }
  return R"([{"trigger":{"url-filter":".*"},"action":{"type":"block"}},)"
         R"({"trigger":{"url-filter":")" +
         json_pattern + R"("},"action":{"type":"ignore-previous-rules"}}])";
}

// Every setting of `shared` that can be written, and every feature as it stands there.
WebKitSettings* CopyOf(WebKitSettings* shared) {
  WebKitSettings* copy = webkit_settings_new();
  guint count = 0;
  const std::unique_ptr<GParamSpec*[], decltype(&g_free)> specs(
      g_object_class_list_properties(G_OBJECT_GET_CLASS(shared), &count), &g_free);
  for (guint i = 0; i < count; ++i) {
    const GParamFlags flags = specs[i]->flags;
    if ((flags & G_PARAM_READWRITE) != G_PARAM_READWRITE || (flags & (G_PARAM_CONSTRUCT_ONLY | G_PARAM_DEPRECATED)))
      continue;
    GValue value = G_VALUE_INIT;
    g_value_init(&value, specs[i]->value_type);
    g_object_get_property(G_OBJECT(shared), specs[i]->name, &value);
    g_object_set_property(G_OBJECT(copy), specs[i]->name, &value);
    g_value_unset(&value);
  }
  ForEachFeature([&](WebKitFeature* feature) {
    bool enabled = webkit_settings_get_feature_enabled(shared, feature);
    for (const char* hint : kHostHints)
      if (std::strcmp(webkit_feature_get_identifier(feature), hint) == 0) enabled = false;
    webkit_settings_set_feature_enabled(copy, feature, enabled);
  });
  return copy;
}

// The store compiles into files of a folder of its own; the engine maps what
// it compiled into memory, so the folder goes as soon as the list is made and
// nothing is left behind, even by a run that is killed.
class CompileFolder {
 public:
  CompileFolder() {
    GError* error = nullptr;
    char* folder = g_dir_make_tmp("ombrivo-rules-XXXXXX", &error);
    if (!folder) {
      const std::string message = error->message;
      g_error_free(error);
      throw Error("Sayfa kuralları için klasör açılamadı: " + message);
    }
    path_ = folder;
    g_free(folder);
  }
  ~CompileFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  CompileFolder(const CompileFolder&) = delete;
  CompileFolder& operator=(const CompileFolder&) = delete;
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

// A rule list on its way. Shared with the callback, which may still arrive
// after the wait has given up; the store and its folder go when it arrives.
struct ConfinementRules::Pending {
  bool done = false;
  FilterPtr filter;
  std::string error;
  std::unique_ptr<CompileFolder> folder;
  GObjectPtr<WebKitUserContentFilterStore> store;
};

namespace {

void OnFilterSaved(GObject* store, GAsyncResult* result, gpointer data) {
  std::unique_ptr<std::shared_ptr<ConfinementRules::Pending>> keep(
      static_cast<std::shared_ptr<ConfinementRules::Pending>*>(data));
  ConfinementRules::Pending& pending = **keep;
  GError* error = nullptr;
  pending.filter.reset(
      webkit_user_content_filter_store_save_finish(WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error));
  if (error) {
    pending.error = error->message;
    g_error_free(error);
  }
  pending.done = true;
  pending.folder.reset();
}

}  // namespace

void KeepServiceWorkersOff(WebKitSettings* shared) { SetFeature(shared, "ServiceWorkers", false); }

std::string OriginKept(WebKitWebView* view) {
  const auto* origin = view ? static_cast<const char*>(g_object_get_data(G_OBJECT(view), kOriginKey)) : nullptr;
  return origin ? origin : "";
}

void MarkOriginKept(WebKitWebView* view, const std::string& origin) {
  if (origin.empty())
    g_object_set_data(G_OBJECT(view), kOriginKey, nullptr);
  else
    g_object_set_data_full(G_OBJECT(view), kOriginKey, g_strdup(origin.c_str()), g_free);
}

ConfinementRules::ConfinementRules(WebKitSettings* shared) : settings_(CopyOf(shared)) {}

ConfinementRules::~ConfinementRules() = default;

void ConfinementRules::Prepare(const std::string& origin) {
  if (filters_.count(origin) || pending_.count(origin)) return;
  std::unique_ptr<char, decltype(&g_free)> id(g_compute_checksum_for_string(G_CHECKSUM_SHA256, origin.c_str(), -1),
                                              &g_free);
  const std::string rules = RulesFor(origin);
  std::unique_ptr<GBytes, decltype(&g_bytes_unref)> source(g_bytes_new(rules.data(), rules.size()), &g_bytes_unref);
  auto pending = std::make_shared<Pending>();
  pending->folder = std::make_unique<CompileFolder>();
  pending->store.reset(webkit_user_content_filter_store_new(pending->folder->Path().c_str()));
  webkit_user_content_filter_store_save(pending->store.get(), id.get(), source.get(), nullptr, &OnFilterSaved,
                                        new std::shared_ptr<Pending>(pending));
  pending_[origin] = std::move(pending);
}

WebKitUserContentFilter* ConfinementRules::FilterFor(const std::string& origin) {
  if (auto it = filters_.find(origin); it != filters_.end()) return it->second.get();
  Prepare(origin);
  std::shared_ptr<Pending> pending = pending_.at(origin);
  // The page must not start before its rules are in place, so the caller waits here.
  const bool done = fw::WaitUntil([&] { return pending->done; },
                                  g_get_monotonic_time() + gint64{kCompileTimeoutMs} * 1000);
  if (!done) throw Error("Sayfa kuralları zamanında hazırlanamadı");
  pending_.erase(origin);
  if (!pending->filter) throw Error("Sayfa kuralları hazırlanamadı: " + pending->error);
  return (filters_[origin] = std::move(pending->filter)).get();
}

bool ConfinementRules::Allows(const std::string& origin, const char* uri) {
  if (!uri) return false;
  for (const char* local : {"about:", "data:", "blob:"})
    if (g_str_has_prefix(uri, local)) return true;
  return g_str_has_prefix(uri, origin.c_str());
}

}  // namespace browser
