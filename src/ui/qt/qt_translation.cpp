#include "ui/qt/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace quorvel::ui::qt {

std::unique_ptr<QTranslator> installQtChinese() {
    auto translator = std::make_unique<QTranslator>();
    // qtbase holds the texts of QtWidgets' dialogs and standard buttons.
    if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return nullptr;
    }
    QCoreApplication::installTranslator(translator.get());
    return translator;
}

}  // namespace quorvel::ui::qt
