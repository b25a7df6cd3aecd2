#include "server/status_window.h"

#include <string>

#include "forms/placement.h"

namespace zorv {

StatusWindow::StatusWindow()
    : Label1(PlaceLabel(form, "Label1", "   Server Status", 120, 120, 1695)),
      Label2(PlaceLabel(form, "Label2", "Requests to serve", 120, 600, 1425)),
      Label3(PlaceLabel(form, "Label3", "Requests for list", 120, 960, 1425)),
      Label4(PlaceLabel(form, "Label4", "Total Serverd", 120, 1320, 1425)),
      Label5(PlaceLabel(form, "Label5", "0", 1560, 600, 375)),
      Label6(PlaceLabel(form, "Label6", "0", 1560, 960, 375)),
      Label7(PlaceLabel(form, "Label7", "0", 1560, 1320, 375)),
      Label8(PlaceLabel(form, "Label8", "", 600, 360, 1215)) {
  form.width = 1935;
  form.height = 1815;
}

}  // namespace zorv
