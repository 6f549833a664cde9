#pragma once

#include "picture_window.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

namespace kolabrix {

class EventLabel;

// What differs between the three programs' About windows.
struct AboutTexts
{
    QString windowName; // objectName: "FrmAbout", "FrmAboutLevel", "FrmAboutTypes"
    QString program;
    QString version;
    QString date;
    int width = 375;
};

// The About window itself: the maker's name and logo, the program's texts, and the hidden mark.
class AboutWindow : public QWidget
{
    Q_OBJECT

public:
    AboutWindow(const AboutTexts &texts, QWidget *parent = nullptr);

    void revealMark();

    EventLabel *Picture1;
    EventLabel *LblHiddenMark;
    QLabel *ValueDate;
    QPushButton *CmdOk;
};

// One program's About window over the whole run: creates the window on first use, keeps the
// typed-key buffer (which outlives the window), and opens the hidden picture window.
class AboutBox : public QObject
{
    Q_OBJECT

public:
    AboutBox(const AboutTexts &texts, QWidget *owner);

    // "About": shows the window without blocking, creating it when needed; putting it away gives
    // the focus back to `opener`, where there is one.
    void show(QWidget *opener = nullptr);

    AboutWindow *window() const { return m_window; }
    FrmEasterEgg *pictureWindow() const { return m_picture; }
    const QString &typedKeys() const { return m_typedKeys; }

private:
    void keyTyped(const QString &character);
    void showPicture();

    AboutTexts m_texts;
    QWidget *m_owner;
    QString m_typedKeys;
    QPointer<AboutWindow> m_window;
    QPointer<FrmEasterEgg> m_picture;
};

} // namespace kolabrix
