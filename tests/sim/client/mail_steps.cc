#include "mail_steps.h"

namespace zorv::sim::testing {

Hwnd OpenMailbox(ClientDriver& d, MailBox box, int generation) {
  const char* item = box == MailBox::kNew ? "Read &New Mail"
                     : generation == 3    ? "Read &Incoming FlashMail"
                                          : "Read &Incoming Mail";
  d.RunMenu("&Mail", item);
  return d.WaitForChild(box == MailBox::kNew ? "New Mail" : "Incoming FlashMail");
}

Hwnd OpenMail(ClientDriver& d, Hwnd mailbox, MailBox box, int index) {
  const Hwnd tree = d.ChildByClass(mailbox, "_AOL_TREE");
  d.windows().SendMessage(tree, kLbSetCurSel, static_cast<WParam>(index), 0);
  d.Click(d.ChildByTitle(mailbox, box == MailBox::kNew ? "Read" : "Open"));
  return d.Parent(d.WaitForChild("Forward"));
}

Hwnd PressForward(ClientDriver& d, Hwnd mail_window) {
  d.Click(d.Next(d.ChildByTitle(mail_window, "Forward")));
  return d.Parent(d.WaitForChild("Subject:"));
}

Hwnd BodyOf(ClientDriver& d, Hwnd editor, int generation, bool compose) {
  if (generation == 3) return d.ChildByClass(editor, "RICHCNTL");
  const Hwnd subject = d.Next(d.ChildByTitle(editor, "Subject:"));
  return compose ? d.Next(d.Next(d.Next(subject))) : d.Next(subject);
}

void FillAndSend(ClientDriver& d, Hwnd editor, int generation, bool compose, const std::string& to,
                 const std::string& subject, const std::string& body) {
  d.SetText(d.Next(d.ChildByTitle(editor, "To:")), to);
  d.SetText(d.Next(d.ChildByTitle(editor, "Subject:")), subject);
  d.SetText(BodyOf(d, editor, generation, compose), body);
  d.Click(d.Next(d.ChildByTitle(editor, "Send")));
}

Hwnd ForwardMail(ClientDriver& d, MailBox box, int index, const std::string& to, int generation) {
  const Hwnd mailbox = OpenMailbox(d, box, generation);
  const Hwnd mail = OpenMail(d, mailbox, box, index);
  const std::string subject = d.Text(mail);
  const Hwnd forward = PressForward(d, mail);
  FillAndSend(d, forward, generation, /*compose=*/false, to, subject, "banner text");
  return forward;
}

void SetMailPreferences(ClientDriver& d, int generation, bool confirm, bool close) {
  d.RunMenu("Mem&bers", generation == 25 ? "Set Preferences\tCtrl+=" : "Preferences");
  const Hwnd prefs = d.WaitForChild("Preferences");
  d.Click(d.Next(d.ChildByTitle(prefs, "Mail")));
  const Hwnd dialog = d.WaitForTopLevel("_AOL_MODAL", "Mail Preferences");
  d.windows().SendMessage(d.ChildByTitle(dialog, "Confirm mail after it has been sent"),
                          kBmSetCheck, confirm ? 1 : 0, 0);
  d.windows().SendMessage(d.ChildByTitle(dialog, "Close mail after it has been sent"), kBmSetCheck,
                          close ? static_cast<WParam>(-1) : 0, 0);
  d.Click(d.ChildByTitle(dialog, "OK"));
  d.WaitFor([&] { return !d.windows().IsWindow(dialog); });
  d.Close(prefs);
}

std::string MessageBoxText(ClientDriver& d) {
  const Hwnd box = d.TopLevel("#32770", "America Online");
  return d.Text(d.Next(d.ChildByClass(box, "STATIC")));
}

}  // namespace zorv::sim::testing
