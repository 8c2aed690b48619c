// SPDX-License-Identifier: GPL-3.0-or-later
// Form1, part one: the controls, the menus and Cerrar. Part two, the cipher commands, is
// form1_cipher_commands.cpp; part three, the help view, form1_help_view.cpp; part four, the
// place on the screen and the layout rule, form1_placement.cpp.
#include "ui/form1.h"

#include "application/dialogs.h"
#include "application/twips.h"
#include "block_list_model.h"
#include "refusal_messages.h"
#include "text_area/exact_text_edit.h"
#include "ui/logo.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QWindow>

namespace {

// Designed places and sizes, in twips, relative to the client area (below the menu bar).
constexpr QRect kText1AtStart{0, 0, 10095, 2685};
constexpr QRect kList1{480, 3240, 1215, 1410};
constexpr QRect kList2{1920, 3240, 1215, 1410};
constexpr QRect kPicture1AtStart{3480, 3120, 1455, 975};

QFont courierNew(double points) {
    // Asked for by name; where it is missing, fontconfig's metric-compatible stand-in
    // (Liberation Mono) is chosen, which keeps the designed layout.
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(points);
    font.setWeight(QFont::Normal);
    return font;
}

// The square application icon at every size it is drawn at (ui/resources/icon-sizes, which the
// build gives as ULBERA_ICON_SIZES): the window frame, the task bar and the window switcher each
// take the size they show, unscaled.
QIcon applicationIcon() {
    QIcon icon;
    for (const int size : {ULBERA_ICON_SIZES}) {
        icon.addFile(QStringLiteral(":/ulbera/icons/ulbera-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

QListView *createBlockList(QWidget *parent, const QString &name, BlockListModel *model) {
    // The lists lie beneath the text area, where no one sees them, and stay hidden: a hidden
    // list lays out none of its rows (a command fills each with a block for every six
    // characters), and is reached neither by the keyboard nor by a screen reader.
    auto *list = new QListView(parent);
    list->setObjectName(name);
    list->setModel(model);
    list->setFont(courierNew(12));
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->hide();
    return list;
}

} // namespace

Form1::Form1(std::unique_ptr<Dialogs> dialogs, QWidget *parent)
    : QMainWindow(parent)
    , dialogs_(dialogs ? std::move(dialogs) : std::make_unique<QtDialogs>(&refusalMessage)) {
    setObjectName(QStringLiteral("Form1"));
    // The window's icon, eight images, and the logo's drawing are read once the window has painted
    // its first frame (eventFilter), so that decoding them does not hold that frame up.
    setWindowTitle(QStringLiteral("Zarvento :: Ulbera"));
    createControls();
    createMenus();
    placeOnScreen();
}

Form1::~Form1() = default;

void Form1::createControls() {
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    setCentralWidget(client);

    // Created bottom to top: later siblings are drawn above earlier ones.
    List1Model = new BlockListModel(this);
    List2Model = new BlockListModel(this);
    List1 = createBlockList(client, QStringLiteral("List1"), List1Model);
    List2 = createBlockList(client, QStringLiteral("List2"), List2Model);
    List1->setGeometry(twips::toPixels(kList1, *this));
    List2->setGeometry(twips::toPixels(kList2, *this));

    Text1 = new ExactTextEdit(client);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(twips::toPixels(kText1AtStart, *this));
    Text1->setFont(courierNew(9.75));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    QPalette textColours = Text1->palette();
    const QColor menuText = QApplication::palette("QMenu").color(QPalette::WindowText);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        textColours.setColor(group, QPalette::Base, menuText);
        textColours.setColor(group, QPalette::Text, QColor(0, 255, 0));
    }
    Text1->setPalette(textColours);
    // Said once the paste or drop has been handled: the other program of a drop waits for its
    // answer until then.
    connect(
        Text1, &ExactTextEdit::textRefused, this,
        [this](TextRefusal reason) { dialogs_->showCritical(this, refusalMessage(reason)); },
        Qt::QueuedConnection);

    Picture1 = new QLabel(client);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twips::toPixels(kPicture1AtStart, *this));
    showLogoForTheScreen();
    Picture1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Picture1->setBackgroundRole(QPalette::Window);
    Picture1->setForegroundRole(QPalette::WindowText);
    Picture1->setAutoFillBackground(true);
    Picture1->setFocusPolicy(Qt::TabFocus);
    Picture1->hide();

    // What a screen reader says of each control.
    Text1->setAccessibleName(QStringLiteral("Mensaje"));
    Text1->setAccessibleDescription(
        QStringLiteral("El texto que se codifica o decodifica, y donde aparece el resultado"));
    List1->setAccessibleName(QStringLiteral("Bloques del texto"));
    List1->setAccessibleDescription(
        QStringLiteral("Los bloques de seis caracteres en que el último comando partió el texto"));
    List2->setAccessibleName(QStringLiteral("Bloques reordenados"));
    List2->setAccessibleDescription(
        QStringLiteral("Los bloques de la última codificación, reordenados con la clave"));
    Picture1->setAccessibleName(QStringLiteral("Logotipo de Ulbera"));
    Picture1->setAccessibleDescription(logoDescription());

    setTabOrder(Text1, List1);
    setTabOrder(List1, List2);
    setTabOrder(List2, Picture1);
    // The lists keep their place in the tab order, but take no focus and do not say they could;
    // set after the order, which would leave out a control that takes no focus.
    List1->setFocusPolicy(Qt::NoFocus);
    List2->setFocusPolicy(Qt::NoFocus);
    Text1->setFocus();
}

QString Form1::logoDescription() {
    return QStringLiteral("Una llave junto a la letra U");
}

void Form1::createMenus() {
    // Each item is created and connected to its handler in one call, and named as designed.
    const auto addItem = [this](QMenu *menu, const char *name, const QString &caption,
                                void (Form1::*handler)()) {
        QAction *item = menu->addAction(caption, this, handler);
        item->setObjectName(QLatin1String(name));
        return item;
    };

    archivo = menuBar()->addMenu(QStringLiteral("&Archivo"));
    archivo->setObjectName(QStringLiteral("archivo"));
    codificar = addItem(archivo, "codificar", QStringLiteral("Codificar"), &Form1::codificarClick);
    decodificar =
        addItem(archivo, "decodificar", QStringLiteral("Decodificar"), &Form1::decodificarClick);
    espacio2 = archivo->addSeparator();
    espacio2->setObjectName(QStringLiteral("espacio2"));
    cerrar = addItem(archivo, "cerrar", QStringLiteral("Cerrar"), &Form1::cerrarClick);

    ayuda = menuBar()->addMenu(QStringLiteral("A&yuda"));
    ayuda->setObjectName(QStringLiteral("ayuda"));
    visible = addItem(ayuda, "visible", QStringLiteral("Ver Ayuda"), &Form1::visibleClick);
    invisible =
        addItem(ayuda, "invisible", QStringLiteral("Ocultar Ayuda"), &Form1::invisibleClick);
}

void Form1::cerrarClick() {
    // Leaves the event loop at once: no close event, nothing kept.
    QCoreApplication::exit(0);
}

void Form1::showEvent(QShowEvent *event) {
    QMainWindow::showEvent(event);
    if (QWindow *native = windowHandle()) {
        native->installEventFilter(this);
        // The logo drawn for the screen the window is on, and again whenever it moves to another.
        connect(native, &QWindow::screenChanged, this, &Form1::showLogoForTheScreen,
                Qt::UniqueConnection);
    }
    showLogoForTheScreen();
}

void Form1::showLogoForTheScreen() {
    const qreal ratio = devicePixelRatioF();
    Picture1->setPixmap(logoRead_ ? ulberaLogo(ratio) : blankLogo(ratio));
}

void Form1::readPictures() {
    readLogo();
    setWindowIcon(applicationIcon());
}

void Form1::readLogo() {
    if (!logoRead_) {
        logoRead_ = true;
        showLogoForTheScreen();
    }
}
