#pragma once

#include "forms/form.h"

namespace zorv {

// The status window "Form3": three counters and the clock, beside the main window.
class StatusWindow {
 public:
  StatusWindow();
  StatusWindow(const StatusWindow&) = delete;
  StatusWindow& operator=(const StatusWindow&) = delete;

  Form form{"Form3"};

  Label& Label1;  // "   Server Status"
  Label& Label2;  // "Requests to serve"
  Label& Label3;  // "Requests for list"
  Label& Label4;  // "Total Serverd"
  Label& Label5;  // count of the SEND queue
  Label& Label6;  // count of the list queue
  Label& Label7;  // count of the requester log
  Label& Label8;  // the time of day, "H:MM am/pm"
};

}  // namespace zorv
