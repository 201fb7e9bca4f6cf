// Password edits that show a "*" for every typed character, whatever the style's own mask is.
#pragma once

class QLineEdit;

namespace vem::forms {

//! Hides the edit's text behind one "*" per character, shown at once (no last-character delay).
void showAsStars(QLineEdit* edit);

} // namespace vem::forms
