#pragma once

#include <QDialog>

#include "toolkit/first_show_placement.h"

namespace sorinda {

// A fixed-size modal dialog with a title bar but no title-bar buttons, in the
// dialogs' font. exec() gives mrOk or, for any other way of closing, mrCancel.
// At its first showing its outer frame goes where `place` puts it; after that it
// opens where it was last closed.
class TDialogForm : public QDialog {
    Q_OBJECT
public:
    TDialogForm(QWidget* parent, const QString& caption, QSize clientSize,
                FirstShowPlacement::Placement place);
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    FirstShowPlacement placement_;
};

}  // namespace sorinda
