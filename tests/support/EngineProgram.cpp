#include "EngineProgram.h"

#include <memory>

#include "framework/Application.h"

namespace testing_support {

std::string Page(const std::string& title, const std::string& script) {
  return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title><script>" + script +
         "</script></head><body>" + title + "</body></html>";
}

EngineProgram::EngineProgram() {
  site.Page("/", Page("Ana Sayfa"));
  site.Page("/ombrivo.htm", Page("Hoş Geldiniz"));
  session.SetProgramHosts(app::ProgramHosts(context.settings));
  fw::Application::Current().SetTitle("Ombrivo");
  start_popup = &app::CreateForms(fw::Application::Current(), context);
}

EngineProgram::~EngineProgram() { fw::Application::Current().DestroyForms(); }

WebKitWebView* EngineProgram::View(browser::WebBrowser& control) {
  // The reference cast throws std::bad_cast for a control that is not a WebKitBrowser.
  return dynamic_cast<browser::WebKitBrowser&>(control).View();
}

bool EngineProgram::Loaded(browser::WebBrowser& control, const std::string& url) {
  WebKitWebView* view = View(control);
  // The address can already be the new one while the page is still arriving, so both are checked.
  return view && control.LocationURL() == url && !webkit_web_view_is_loading(view);
}

void EngineProgram::RunScript(browser::WebBrowser& control, const std::string& script) {
  // Without a callback, the script's result and errors are dropped.
  webkit_web_view_evaluate_javascript(View(control), script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

bool EngineProgram::Answers(browser::WebBrowser& control) {
  struct Answer {
    bool value = false;
    bool done = false;
  };
  auto answer = std::make_shared<Answer>();
  // The callback holds the answer alive, for a reply that comes after the wait ended.
  webkit_web_view_evaluate_javascript(
      View(control), "1", -1, nullptr, nullptr, nullptr,
      +[](GObject* view, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<Answer>> held(static_cast<std::shared_ptr<Answer>*>(data));
        // Null means that the evaluation failed. `done` is set even so, which ends the wait at
        // once instead of after 20 seconds.
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
        (*held)->value = value != nullptr;
        (*held)->done = true;
        if (value) g_object_unref(value);
      },
      new std::shared_ptr<Answer>(answer));
  return SpinUntil([&] { return answer->done; }, std::chrono::seconds(20)) && answer->value;
}

}  // namespace testing_support
