#include "windows/status_window.h"

#include <string>

namespace zorv {
namespace {

Label& AddLabel(Form& form, const char* name, const char* caption, int left, int top, int width) {
  Label& label = form.Add<Label>(name);
  label.caption = caption;
  label.left = left;
  label.top = top;
  label.width = width;
  label.height = 225;
  return label;
}

}  // namespace

StatusWindow::StatusWindow()
    : Label1(AddLabel(form, "Label1", "   Server Status", 120, 120, 1695)),
      Label2(AddLabel(form, "Label2", "Requests to serve", 120, 600, 1335)),
      Label3(AddLabel(form, "Label3", "Requests for list", 120, 960, 1335)),
      Label4(AddLabel(form, "Label4", "Total Serverd", 120, 1320, 1335)),
      Label5(AddLabel(form, "Label5", "0", 1500, 600, 375)),
      Label6(AddLabel(form, "Label6", "0", 1500, 960, 375)),
      Label7(AddLabel(form, "Label7", "0", 1500, 1320, 375)),
      Label8(AddLabel(form, "Label8", "", 600, 360, 1215)) {
  form.width = 1935;
  form.height = 1815;
}

}  // namespace zorv
