// SPDX-License-Identifier: GPL-3.0-or-later
// A window with a QListView on the left and a BlockListView on the right, over one list of
// blocks, at the block lists' size and font: the real-X test drives both alike and compares
// their pixels.
//   list_views_side_by_side ROWS
#include "toolkit/application.h"
#include "toolkit/block_list_model.h"
#include "toolkit/block_list_view.h"

#include <QApplication>
#include <QListView>

#include <cstdlib>
#include <string>

int main(int argc, char **argv) {
    auto app = createApplication(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000;
    BlockListModel model;
    cipher::ListaBloques blocks;
    for (int i = 0; i < rows; ++i) {
        std::u32string text = U"b" + std::u32string(1, U'a' + static_cast<char32_t>(i % 26));
        text += (i % 7 == 3) ? U"\r\n\t" : U"xyz";
        blocks.push_back(cipher::Bloque(text));
    }
    model.setBlocks(std::move(blocks));

    QWidget window;
    window.setWindowTitle(QStringLiteral("list views side by side"));
    window.resize(200, 114);
    QFont font(QStringLiteral("Liberation Mono"));
    font.setPointSizeF(12);
    QListView *plain = new QListView(&window);
    QListView *fast = new BlockListView(&window);
    plain->setGeometry(10, 10, 81, 94);
    fast->setGeometry(110, 10, 81, 94);
    for (QListView *view : {plain, fast}) {
        view->setModel(&model);
        view->setFont(font);
        view->setUniformItemSizes(true);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    window.show();
    return QApplication::exec();
}
