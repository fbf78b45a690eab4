#include "app/frm_About.h"

#include "app/fittext.h"
#include "app/product.h"
#include "lang/uistrings.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, QRect geometry, int pixelSize, bool bold)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setGeometry(geometry);
    label->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : TfrmRoot(parent)
{
    setObjectName(QStringLiteral("frmAbout"));
    // The menu item's text, which opened the box; "About" before any language.
    const QString& title = UiStrings[InterfaceTextId::About];
    setWindowTitle(title.isEmpty() ? QStringLiteral("About") : title);
    setFixedSize(DesignClientSize);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(142, 159, 75, 25);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 8, 343, 145);

    labProduct = MakeLabel(GroupBox1, "labProduct", {6, 23, 330, 21}, 16, true);
    labVer = MakeLabel(GroupBox1, "labVer", {9, 53, 324, 14}, 12, true);
    labCopy = MakeLabel(GroupBox1, "labCopy", {6, 116, 331, 14}, 12, false);

    // Grown to its texts, the box keeps OK centred below the group.
    SetFitAnchors(btnOk, Qt::BottomEdge);
    SetFitAnchors(GroupBox1, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
    for (QLabel* label : {labProduct, labVer, labCopy})
        SetFitAnchors(label, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);

    setTabOrder(btnOk, GroupBox1);
    btnOk->setFocus();
    FormCreate();
}

void TfrmAbout::FormCreate()
{
    labProduct->setText(ProductName);
    labVer->setText(QStringLiteral("Ver ") + ProductVersion);
    labCopy->setText(CopyrightLine);
}

void TfrmAbout::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        btnOk->click();
        return;
    }
    TfrmRoot::keyPressEvent(event);
}
