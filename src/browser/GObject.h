#pragma once
// Handles on the engine's objects, and its types declared without its
// headers, so that a header of this layer can name them and still keep the
// engine out of the layers above.
#include <glib-object.h>

#include <memory>

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitSettings WebKitSettings;
typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitNavigationAction WebKitNavigationAction;
typedef struct _WebKitWebResource WebKitWebResource;
typedef struct _WebKitPolicyDecision WebKitPolicyDecision;
typedef struct _WebKitResponsePolicyDecision WebKitResponsePolicyDecision;
typedef struct _WebKitUserContentFilter WebKitUserContentFilter;
typedef struct _WebKitUserContentFilterStore WebKitUserContentFilterStore;
typedef struct _WebKitContextMenu WebKitContextMenu;
typedef struct _WebKitHitTestResult WebKitHitTestResult;
typedef struct _WebKitScriptDialog WebKitScriptDialog;
typedef struct _WebKitBackForwardListItem WebKitBackForwardListItem;
typedef struct _WebKitURIRequest WebKitURIRequest;
typedef struct _GTlsCertificate GTlsCertificate;

namespace browser {

// Drops the reference a handle holds on a GObject.
struct GObjectUnref {
  void operator()(void* object) const noexcept {
    if (object) g_object_unref(object);
  }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

}  // namespace browser
