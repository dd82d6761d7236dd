#pragma once

#include <QLabel>
#include <QString>
#include <QWidget>
#include <initializer_list>
#include <vector>

namespace sorinda {

// A status bar of fixed-width panels.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    TStatusBar(QWidget* parent, std::initializer_list<int> panelWidths);
    QString PanelText(int index) const;
    void SetPanelText(int index, const QString& text);
    int PanelCount() const { return static_cast<int>(panels_.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<QLabel*> panels_;
    std::vector<int> widths_;
};

}  // namespace sorinda
