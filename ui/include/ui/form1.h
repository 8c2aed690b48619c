// SPDX-License-Identifier: GPL-3.0-or-later
// Form1: the program's only window.
//
// The text area Text1, where the user writes the message and reads the result; the block lists
// List1 and List2, which the cipher commands fill and which lie beneath Text1 once the window is
// laid out, hidden, so that neither the keyboard nor a screen reader reaches them; the picture
// Picture1 with the logo, shown by the help view; and the menu bar through which every command
// is given. All of the program's state lives in these controls.
#pragma once

#include "application/dialogs.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>

class BlockListModel;
class ExactTextEdit;
class QAction;
class QLabel;
class QListView;
class QMenu;

class Form1 : public QMainWindow {
    Q_OBJECT

public:
    // The dialogs are the window's own; null means the real Qt dialogs.
    explicit Form1(std::unique_ptr<Dialogs> dialogs = nullptr, QWidget *parent = nullptr);
    ~Form1() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // Watches the native window for its exposure, which comes once the window manager has framed
    // it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void codificarClick();
    void decodificarClick();
    void cerrarClick();
    void visibleClick();
    void invisibleClick();

private:
    // Asks for the key with the given prompt. Empty when the user cancels, or when the key is
    // refused, after saying why; the key as typed otherwise.
    std::optional<std::u32string> askKey(const QString &prompt);
    void createControls();
    // What a screen reader says of the logo, outside the help view.
    static QString logoDescription();
    void createMenus();
    void placeOnScreen();
    // Moves the window, frame included, inside the available area of its screen where it
    // reaches past it, and shrinks it to that area where it is larger; a window that lies
    // inside is left where it is. Counted in the screen's device pixels, the frame lies inside
    // whatever the scale.
    void keepInsideAvailableArea();
    // The window's size with its frame, as far as the window manager has made it known.
    QSize outerSize() const;
    // The layout rule, run on every change of the window's outer size.
    void layOutControls();
    // Gives the logo the pixels drawn for the device pixel ratio of the window's screen, once they
    // have been read (readLogo), and until then a blank picture of their size.
    void showLogoForTheScreen();
    // Reads the logo's drawing, the first time only.
    void readLogo();
    // Reads the logo's drawing and the window's icon, once the first frame has been painted.
    void readPictures();

    std::unique_ptr<Dialogs> dialogs_;
    // The outer size the controls were last laid out for.
    QSize laidOutFor_;
    // Whether the window has been exposed, and so framed, since it was first shown.
    bool exposed_ = false;
    // Whether the window manager had not yet made the frame known at the first exposure.
    bool frameAwaited_ = false;
    // Whether the logo's drawing has been read: after the first frame, or at Ver Ayuda before it.
    bool logoRead_ = false;

    ExactTextEdit *Text1 = nullptr;
    QListView *List1 = nullptr;
    QListView *List2 = nullptr;
    BlockListModel *List1Model = nullptr;
    BlockListModel *List2Model = nullptr;
    QLabel *Picture1 = nullptr;

    QMenu *archivo = nullptr;
    QMenu *ayuda = nullptr;
    QAction *codificar = nullptr;
    QAction *decodificar = nullptr;
    QAction *espacio2 = nullptr;
    QAction *cerrar = nullptr;
    QAction *visible = nullptr;
    QAction *invisible = nullptr;
};
