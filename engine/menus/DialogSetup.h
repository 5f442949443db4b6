#pragma once

class QDialog;
class QDialogButtonBox;

// The engine's small dialogs open in the middle of the desktop, and their OK
// and Cancel buttons carry the names their texts are found under.
void toCentreAndNameButtons(QDialog *dialog, QDialogButtonBox *buttons);
