// The dropped-down list of a combo box in the font of the box itself.
#pragma once

class wxWindow;

// The toolkit draws the list of a combo box (wxComboBox, wxChoice) in a window of its own,
// in the desktop's font whatever the box was given; this gives the list's items the box's
// font. Other widgets, and a toolkit that is not GTK, are left as they are.
void ListTakesFontOfBox(wxWindow* box);
