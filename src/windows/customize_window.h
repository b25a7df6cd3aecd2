#pragma once

#include "forms/form.h"

namespace zorv {

// The customize window "Heeh": the disclaimer, decoration and closing words.
class CustomizeWindow {
 public:
  CustomizeWindow();
  CustomizeWindow(const CustomizeWindow&) = delete;
  CustomizeWindow& operator=(const CustomizeWindow&) = delete;

  Form form{"Heeh"};

  Picture& Image1;  // banner
  Picture& Image2;  // background; a drag area
  Label& Label1;    // "   Customize Ormvale server"; a drag area
  Label& Label11;   // "X": close and apply
  TextBox& Text1;   // disclaimer
  Label& Label3;    // "      Your acsii"
  TextBox& Text3;   // decoration prefix
  Label& Label4;    // " ‹›"
  Label& Label5;    // " ‹‹"
  Label& Label6;    // "  •"
  Label& Label7;    // " §"
  Label& Label8;    // " ®"
  Label& Label9;    // " ×"
  Label& Label10;   // " After mail sent"
  TextBox& Text2;   // closing words
};

}  // namespace zorv
