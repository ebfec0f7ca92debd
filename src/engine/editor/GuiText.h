#pragma once
// GUI items for text that comes from users and files: shown exactly as it
// is, since ImGui reads "##" in a label as the start of an id and formats
// the text of its Text calls.
#include <string>

// A button labelled with `label` verbatim; its id is the label itself.
// True when it was clicked.
bool VerbatimButton(const std::string& label);

// A menu item whose label is `label` exactly ("##" and "%" shown as they
// are). Its id is fixed: the caller pushes an id that tells items apart.
// True when clicked.
bool VerbatimMenuItem(const std::string& label);
