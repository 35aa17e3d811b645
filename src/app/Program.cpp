#include "app/Program.h"

#include "app/Unit1.h"
#include "app/Unit2.h"
#include "app/Unit3.h"
#include "app/Unit4.h"

namespace app {

void CreateForms(fw::Application& application, Context& context) {
  context.Form1 = &application.CreateForm<TForm1>(context);
  context.Form2 = &application.CreateForm<TForm2>(context);
  context.Form3 = &application.CreateForm<TForm3>(context);
  context.Form4 = &application.CreateForm<TForm4>(context);
}

}  // namespace app
