#pragma once
// The about box: the product's name, version and copyright, the application icon and the
// trademark notices of two features with their badges. Needs nothing from the device model.
#include <QDialog>

class IMemAPI;
class QLabel;
class QPushButton;

// The version the about box shows.
inline constexpr const char* LayerDeskVersion = "2.1.6";

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    AboutDialog(QWidget* parent, const QString& name, bool modal, Qt::WindowFlags flags);

    // The about box talks to nobody.
    virtual IMemAPI* memAPI() { return nullptr; }

    static constexpr QSize MinimumSize {379, 228};

public slots:
    // Fills in the version and copyright lines and the icons, runs modally, then goes.
    void execute();
    virtual void languageChange();

private:
    QLabel* iconLabel_;
    QLabel* versionLabel_;
    QLabel* copyrightLabel_;
    QPushButton* okButton_;
    QLabel* bridgeText_;
    QLabel* rigLinkText_;
};
