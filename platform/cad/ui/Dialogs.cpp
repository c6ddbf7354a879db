/*
 * Builds the modal forms of a drawing window and carries values between their widgets and the
 * document. A constructor fills its widgets from the data passed in, the form runs through
 * runDialog, and const getters read the widgets afterwards. The properties form works differently:
 * it keeps a document reference and an entity handle, and its apply writes back the values that
 * differ. Its rows come from a table per entity kind, whose type number decides the widget, the
 * unit conversion and the comparison, so constructor and apply have to agree on it.
 */
#include "platform/cad/ui/Dialogs.h"

#include "platform/cad/Codes.h"
#include "platform/cad/Properties.h"
#include "platform/cad/ui/UiTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace cad::ui {

namespace {

// The runner sits in a function-local static that is created empty on first use, so
// setDialogRunner works however early it is called.
DialogRunner& runner()
{
    static DialogRunner r;
    return r;
}

// Range and decimals are set before the value because a spin box clamps and rounds what it is
// given: with its default limits, 250.125 would end up as 99.99.
QDoubleSpinBox* number(double v, double lo = -1e9, double hi = 1e9, int decimals = 4)
{
    auto* s = new QDoubleSpinBox;
    s->setRange(lo, hi);
    s->setDecimals(decimals);
    s->setValue(v);
    s->setMinimumWidth(120);
    return s;
}

// The box has no parent yet; adding it to the dialog's layout hands over ownership. Ok and Cancel
// just end the dialog with a result and write nothing themselves.
QDialogButtonBox* buttons(QDialog* d)
{
    auto* b = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(b, &QDialogButtonBox::accepted, d, &QDialog::accept);
    QObject::connect(b, &QDialogButtonBox::rejected, d, &QDialog::reject);
    return b;
}

// Inside cad::ui the name text finds cad::ui::text first, so ids from cad::text are spelled out in
// full in this code. Both groups of ids are looked up here.
QString label(int id)
{
    return uiText(id);
}

}  // namespace

void setDialogRunner(DialogRunner r)
{
    runner() = std::move(r);
}

// An installed runner replaces exec completely and its return value is passed on as the result, so
// it has to answer with the same codes, such as QDialog::Accepted.
int runDialog(QDialog& d)
{
    if (runner())
        return runner()(d);
    return d.exec();
}

// ---------------------------------------------------------------- text

TextDialog::TextDialog(const TextParams& t, QWidget* parent) : QDialog(parent)
{
    // The text field starts empty; t supplies height, angle, width scale and alignment. Values
    // outside the limits below are pulled in, so a height of 0 shows as 0.01.
    setWindowTitle(label(cad::text::Text));
    auto* form = new QFormLayout;
    text_ = new QLineEdit;
    text_->setMaxLength(254);
    height_ = number(t.height, 0.01, 1e6);
    angle_ = number(t.angle, -360, 360);
    width_ = number(t.widthScale, 0.01, 100);
    align_ = new QComboBox;
    for (auto [id, v] :
         {std::pair{text::AlignLeft, 0}, {text::AlignCentre, 1}, {text::AlignRight, 2}, {text::AlignMiddle, 7}})
        align_->addItem(label(id), v);
    // findData answers -1 for an alignment that is not in the list, such as 5, and max turns that
    // into row 0, left.
    align_->setCurrentIndex(std::max(0, align_->findData(t.align)));
    form->addRow(label(cad::text::Text), text_);
    form->addRow(label(cad::text::Height), height_);
    form->addRow(label(cad::text::Angle), angle_);
    form->addRow(label(text::WidthScale), width_);
    form->addRow(label(cad::text::Alignment), align_);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(buttons(this));
}

QString TextDialog::text() const
{
    return text_->text();
}

TextParams TextDialog::params() const
{
    // Starts from a default TextParams and not from the one given to the constructor, so a member
    // without a widget here comes back with its default.
    TextParams p;
    p.height = height_->value();
    p.angle = angle_->value();
    p.widthScale = width_->value();
    p.align = align_->currentData().toInt();
    return p;
}

// ---------------------------------------------------------------- properties

PropertiesDialog::PropertiesDialog(Document& doc, int entity, QWidget* parent)
    : QDialog(parent), doc_(doc), entity_(entity)
{
    setWindowTitle(label(cad::text::EntityProperties));
    // A missing entity is tolerated: the common rows then keep their initial state and no rows for
    // a kind are added.
    const Entity* e = doc.entity(entity);
    auto* form = new QFormLayout;
    layer_ = new QComboBox;
    // Rows follow the document's order, so the row number is the layer index that apply writes.
    // Sorting the list would break that; the line styles below work the same way.
    for (const Layer& l : doc.layers())
        layer_->addItem(l.name);
    style_ = new QComboBox;
    for (const LineStyle& s : doc.lineStyles())
        style_->addItem(s.name);
    byLayer_ = new QCheckBox(label(cad::text::ByLayer));
    colour_ = new QLineEdit;
    // The backslash makes # a fixed character of the mask, and each H takes one hex digit.
    colour_->setInputMask(QStringLiteral("\\#HHHHHH"));
    if (e) {
        layer_->setCurrentIndex(doc.layerIndexOf(*e));
        style_->setCurrentIndex(doc.lineStyleIndexOf(*e));
        byLayer_->setChecked(!e->ownColour);
        const Colour c = e->colour;
        // Red is the lowest byte and is printed first, so 0x0080FF is shown as #ff8000.
        colour_->setText(QStringLiteral("#%1%2%3")
                             .arg(c & 0xFF, 2, 16, QLatin1Char('0'))
                             .arg((c >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
                             .arg((c >> 16) & 0xFF, 2, 16, QLatin1Char('0')));
    }
    form->addRow(label(cad::text::Layer), layer_);
    form->addRow(label(cad::text::LineStyle), style_);
    form->addRow(label(cad::text::Colour), colour_);
    form->addRow(QString(), byLayer_);

    // A symbol takes precedence over textId: coordinates show a fixed letter and carry 0 as their
    // text id. The type has the same meaning as in Field.
    struct FieldDef {
        int id, type, textId;
        const char* symbol;
    };
    std::vector<FieldDef> defs;
    if (e) {
        switch (e->kind()) {
        case Kind::Line:
            defs = {{prop::LineX1, 0, 0, "X1"},
                    {prop::LineY1, 0, 0, "Y1"},
                    {prop::LineX2, 0, 0, "X2"},
                    {prop::LineY2, 0, 0, "Y2"}};
            break;
        case Kind::Polyline:
            defs = {{prop::PolyClosed, 2, cad::text::Closed, nullptr},
                    {prop::PolyRadius, 0, cad::text::Radius, nullptr}};
            break;
        case Kind::Circle:
            defs = {{prop::CircleX, 0, 0, "X"},
                    {prop::CircleY, 0, 0, "Y"},
                    {prop::CircleRadius, 0, cad::text::Radius, nullptr}};
            break;
        case Kind::Arc:
            defs = {{prop::ArcX, 0, 0, "X"},
                    {prop::ArcY, 0, 0, "Y"},
                    {prop::ArcRadius, 0, cad::text::Radius, nullptr},
                    {prop::ArcStart, 1, text::StartAngle, nullptr},
                    {prop::ArcSweep, 1, text::Sweep, nullptr}};
            break;
        case Kind::Text:
            // The text angle is type 0 and is shown as stored, as is the insert angle below, while
            // arc and rectangle angles are type 1 and converted from radians. The type has to
            // match the unit of the property.
            defs = {{prop::TextX, 0, 0, "X"},
                    {prop::TextY, 0, 0, "Y"},
                    {prop::TextString, 3, cad::text::Text, nullptr},
                    {prop::TextHeight, 0, cad::text::Height, nullptr},
                    {prop::TextWidthScale, 0, text::WidthScale, nullptr},
                    {prop::TextAngle, 0, cad::text::Angle, nullptr}};
            break;
        case Kind::Insert:
            defs = {{prop::InsertX, 0, 0, "X"},
                    {prop::InsertY, 0, 0, "Y"},
                    {prop::InsertAngle, 0, cad::text::Angle, nullptr},
                    {prop::InsertScaleX, 0, text::ScaleX, nullptr},
                    {prop::InsertScaleY, 0, text::ScaleY, nullptr}};
            break;
        case Kind::Rect:
            defs = {{prop::RectX, 0, 0, "X"},
                    {prop::RectY, 0, 0, "Y"},
                    {prop::RectWidth, 0, cad::text::Width, nullptr},
                    {prop::RectHeight, 0, cad::text::Height, nullptr},
                    {prop::RectAngle, 1, cad::text::Angle, nullptr},
                    {prop::RectRadius, 0, text::CornerRadius, nullptr}};
            break;
        case Kind::DimLinear:
        case Kind::DimAngular:
        case Kind::DimRadial:
        case Kind::DimDiameter:
        case Kind::DimOrdinate:
            defs = {{prop::DimOwnText, 2, cad::text::OwnText, nullptr}, {prop::DimText, 3, cad::text::Text, nullptr}};
            break;
        // Other kinds get no rows of their own; layer, line style and colour can still be edited.
        default: break;
        }
    }
    for (const FieldDef& s : defs) {
        const PropValue v = getProperty(doc, s.id, entity);
        const QString name = s.symbol ? QString::fromLatin1(s.symbol) : label(s.textId);
        QWidget* w = nullptr;
        if (s.type == 2) {
            int i = 0;
            propToInt(v, i);
            auto* c = new QCheckBox;
            c->setChecked(i != 0);
            w = c;
        } else if (s.type == 3) {
            auto* l = new QLineEdit(propToString(v));
            l->setMaxLength(254);
            w = l;
        } else {
            double d = 0;
            propToDouble(v, d);
            // A stored pi/2 is shown as 90, and apply converts it back.
            if (s.type == 1)
                d = radToDeg(d);
            w = number(d, -1e9, 1e9, 6);
        }
        // The name, prop followed by the id, lets findChild reach a field from outside.
        w->setObjectName(QStringLiteral("prop%1").arg(s.id));
        form->addRow(name, w);
        fields_.push_back({s.id, s.type, w});
    }
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(buttons(this));
}

void PropertiesDialog::setValue(int id, const QVariant& value)
{
    // The widget's class picks the setter, so the value is in the units on screen: a type 1 angle
    // is passed as 90, not as pi/2. An id the form does not show is ignored.
    for (Field& f : fields_) {
        if (f.id != id)
            continue;
        if (auto* c = qobject_cast<QCheckBox*>(f.w))
            c->setChecked(value.toBool());
        else if (auto* l = qobject_cast<QLineEdit*>(f.w))
            l->setText(value.toString());
        else if (auto* s = qobject_cast<QDoubleSpinBox*>(f.w))
            s->setValue(value.toDouble());
    }
}

bool PropertiesDialog::apply()
{
    // Looked up again by handle, because the entity may have been erased while the dialog was
    // open; nothing is written then.
    const Entity* e = doc_.entity(entity_);
    if (!e)
        return false;
    // The return value comes from comparing the document's revision before and after, not from
    // counting the writes made here.
    const quint64 before = doc_.revision();
    // An empty list has current index -1, which must not be written as a layer. The same guard
    // protects the line style.
    if (layer_->currentIndex() >= 0 && layer_->currentIndex() != doc_.layerIndexOf(*e))
        putProperty(doc_, prop::EntLayer, entity_, layer_->currentIndex());
    if (style_->currentIndex() >= 0 && style_->currentIndex() != doc_.lineStyleIndexOf(*e))
        putProperty(doc_, prop::EntLineStyle, entity_, style_->currentIndex());
    bool ok = false;
    // mid(1) drops the #. A field without digits fails to parse and leaves the colour alone.
    const uint rgb = colour_->text().mid(1).toUInt(&ok, 16);
    if (ok) {
        // Red and blue change places and the top byte is kept: #ff8000 parses to 0xFF8000 and
        // gives 0x0080FF in the low three bytes.
        const Colour c = (e->colour & 0xFF000000u) | ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
        if (c != e->colour)
            putProperty(doc_, prop::EntColour, entity_, static_cast<int>(c));
    }
    // Fetched again so that the test sees the flag as it stands after the writes above. The two
    // flags have opposite meanings, so equal values mean a mismatch: own colour set and the box
    // ticked writes 0, both off writes 1.
    e = doc_.entity(entity_);
    if (e && e->ownColour == byLayer_->isChecked())
        putProperty(doc_, prop::EntOwnColour, entity_, byLayer_->isChecked() ? 0 : 1);
    for (const Field& f : fields_) {
        PropValue v;
        // The widget decides what v holds: an int, a QString or a double. The std::get<double>
        // calls below rely on types 0 and 1 having a spin box.
        if (auto* c = qobject_cast<QCheckBox*>(f.w))
            v = c->isChecked() ? 1 : 0;
        else if (auto* l = qobject_cast<QLineEdit*>(f.w))
            v = l->text();
        else if (auto* s = qobject_cast<QDoubleSpinBox*>(f.w))
            v = f.type == 1 ? degToRad(s->value()) : s->value();
        const PropValue old = getProperty(doc_, f.id, entity_);
        if (f.type == 1) {  // keep the exact value when the shown degrees did not change
            double o = 0;
            if (propToDouble(old, o) && std::fabs(radToDeg(o) - std::get<double>(v) * 180.0 / kPi) < 1e-7)
                continue;
        }
        if (old == v)
            continue;
        // The box shows six decimals, so an untouched value can differ by up to half of the last
        // digit. A stored 1/3 reads back as 0.333333, about 3.3e-7 off, and keeps its exact value;
        // an edit to 0.333334 is about 6.7e-7 off and is written.
        if (f.type == 0) {
            double o = 0;
            if (propToDouble(old, o) && std::fabs(o - std::get<double>(v)) < 5e-7)
                continue;  // shown rounded
        }
        putProperty(doc_, f.id, entity_, v);
    }
    return doc_.revision() != before;
}

// ---------------------------------------------------------------- grid

GridDialog::GridDialog(const GridSettings& g, QWidget* parent) : QDialog(parent), initial_(g)
{
    setWindowTitle(label(cad::text::Grid));
    auto* form = new QFormLayout;
    show_ = new QCheckBox(label(cad::text::ShowGrid));
    show_->setChecked(g.show);
    ox_ = number(g.originX);
    oy_ = number(g.originY);
    // The lower limit keeps a zero or negative step from being entered. The rows labelled with
    // FineGridStep edit boldX and boldY.
    sx_ = number(g.stepX, 0.001, 1e6);
    sy_ = number(g.stepY, 0.001, 1e6);
    fx_ = number(g.boldX, 0.001, 1e6);
    fy_ = number(g.boldY, 0.001, 1e6);
    form->addRow(QString(), show_);
    form->addRow(label(cad::text::Origin) + QStringLiteral(" X"), ox_);
    form->addRow(label(cad::text::Origin) + QStringLiteral(" Y"), oy_);
    form->addRow(label(cad::text::Step) + QStringLiteral(" X"), sx_);
    form->addRow(label(cad::text::Step) + QStringLiteral(" Y"), sy_);
    form->addRow(label(text::FineGridStep) + QStringLiteral(" X"), fx_);
    form->addRow(label(text::FineGridStep) + QStringLiteral(" Y"), fy_);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(buttons(this));
}

GridSettings GridDialog::settings() const
{
    // Starts from the settings the dialog was opened with, so a member that has no widget here
    // passes through unchanged.
    GridSettings g = initial_;
    g.show = show_->isChecked();
    g.originX = ox_->value();
    g.originY = oy_->value();
    g.stepX = sx_->value();
    g.stepY = sy_->value();
    g.boldX = fx_->value();
    g.boldY = fy_->value();
    return g;
}

// ---------------------------------------------------------------- block insert

InsertBlockDialog::InsertBlockDialog(const Document& doc, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(label(cad::text::Block));
    auto* form = new QFormLayout;
    block_ = new QComboBox;
    // The block index travels as item data, so blockIndex does not depend on the row's position.
    for (int i = 0; i < doc.blockCount(); ++i)
        block_->addItem(doc.block(i).name, i);
    angle_ = number(0, -360, 360);
    // The range lets in negative factors and also zero.
    sx_ = number(1, -1e4, 1e4);
    sy_ = number(1, -1e4, 1e4);
    form->addRow(label(cad::text::Block), block_);
    form->addRow(label(cad::text::Angle), angle_);
    form->addRow(label(text::ScaleX), sx_);
    form->addRow(label(text::ScaleY), sy_);
    auto* v = new QVBoxLayout(this);
    v->addLayout(form);
    v->addWidget(buttons(this));
}

int InsertBlockDialog::blockIndex() const
{
    // Without blocks the list has no current item, and its empty data would convert to 0, the
    // first block, so -1 is answered instead.
    return block_->currentIndex() < 0 ? -1 : block_->currentData().toInt();
}
double InsertBlockDialog::angle() const
{
    return angle_->value();
}
double InsertBlockDialog::scaleX() const
{
    return sx_->value();
}
double InsertBlockDialog::scaleY() const
{
    return sy_->value();
}

// ---------------------------------------------------------------- print options

PrintOptionsDialog::PrintOptionsDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(uiText(19101));
    fit_ = new QRadioButton(label(cad::text::FitToPage));
    one_ = new QRadioButton(label(cad::text::Scale1to1));
    // Radio buttons with the same parent exclude each other, and the layout below gives both this
    // dialog as parent. Fitting to the page is therefore the answer unless the user picks the
    // other button.
    fit_->setChecked(true);
    auto* v = new QVBoxLayout(this);
    v->addWidget(fit_);
    v->addWidget(one_);
    v->addWidget(buttons(this));
}

bool PrintOptionsDialog::trueScale() const
{
    return one_->isChecked();
}

}  // namespace cad::ui
