#include "windows/customize_window.h"

#include "forms/placement.h"
#include "server/robot_texts.h"

namespace zorv {

CustomizeWindow::CustomizeWindow()
    : Image1(Place<Picture>(form, "Image1", 0, 0, 3000, 375)),
      Image2(Place<Picture>(form, "Image2", 0, 375, 3000, 2025)),
      Label1(PlaceLabel(form, "Label1", "   Customize Ormvale server", 120, 60, 2400)),
      Label11(PlaceLabel(form, "Label11", "X", 2760, 60, 200)),
      Text1(Place<TextBox>(form, "Text1", 120, 480, 2760, 855)),
      Label3(PlaceLabel(form, "Label3", "      Your acsii", 120, 1440, 1335)),
      Text3(Place<TextBox>(form, "Text3", 1500, 1440, 1380, 285)),
      Label4(PlaceLabel(form, "Label4", " \x8B\x9B", 120, 1800, 400)),
      Label5(PlaceLabel(form, "Label5", " \x8B\x8B", 600, 1800, 400)),
      Label6(PlaceLabel(form, "Label6", "  \x95", 1080, 1800, 400)),
      Label7(PlaceLabel(form, "Label7", " \xA7", 1560, 1800, 400)),
      Label8(PlaceLabel(form, "Label8", " \xAE", 2040, 1800, 400)),
      Label9(PlaceLabel(form, "Label9", " \xD7", 2520, 1800, 400)),
      Label10(PlaceLabel(form, "Label10", " After mail sent", 120, 2100, 1335)),
      Text2(Place<TextBox>(form, "Text2", 1500, 2100, 1380, 285)) {
  form.width = 3000;
  form.height = 2400;
  Image1.artwork = "banner";
  Image2.artwork = "body";
  Text3.text = std::string(kEmblem);
  Text2.text = std::string(kDefaultClosingWords);
}

}  // namespace zorv
