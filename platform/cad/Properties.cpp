#include "platform/cad/Properties.h"

#include <cmath>
#include <limits>

namespace cad {

namespace {

PropValue colourValue(Colour c) { return static_cast<int>(c); }
Colour asColour(int v) { return static_cast<Colour>(v); }
int flag(bool b) { return b ? -1 : 0; }

template <class T>
T* at(std::vector<T>& t, int i) {
    return i >= 0 && i < static_cast<int>(t.size()) ? &t[static_cast<std::size_t>(i)] : nullptr;
}
template <class T>
const T* at(const std::vector<T>& t, int i) {
    return i >= 0 && i < static_cast<int>(t.size()) ? &t[static_cast<std::size_t>(i)] : nullptr;
}

// Numeric views of a value, for puts.
struct Num {
    bool ok = false;
    double d = 0;
    int i = 0;
};
Num num(const PropValue& v) {
    Num n;
    n.ok = propToDouble(v, n.d) && propToInt(v, n.i);
    return n;
}

PropValue dimGet(const DimEnt& d, int id) {
    switch (id) {
    case 22301: return d.styleId;  // resolved to an index by the caller
    case 22302: return static_cast<int>(d.type);
    case 22303: return flag(d.ownText);
    case 22304: return d.text;
    case 22305: return d.hasTextPos ? d.textPos.x : 0.0;
    case 22306: return d.hasTextPos ? d.textPos.y : 0.0;
    default: break;
    }
    switch (d.type) {
    case DimType::Horizontal:
    case DimType::Vertical:
    case DimType::Parallel:
        switch (id) {
        case 22321: return d.p1.x;
        case 22322: return d.p1.y;
        case 22323: return d.p2.x;
        case 22324: return d.p2.y;
        case 22325: return d.pos;
        }
        break;
    case DimType::Angular:
        switch (id) {
        case 22341: return d.c.x;
        case 22342: return d.c.y;
        case 22343: return d.p1.x;
        case 22344: return d.p1.y;
        case 22345: return d.p2.x;
        case 22346: return d.p2.y;
        case 22347: return d.pos;
        }
        break;
    case DimType::Radial:
        switch (id) {
        case 22361: return d.c.x;
        case 22362: return d.c.y;
        case 22363: return d.p1.x;
        case 22364: return d.p1.y;
        case 22365: return d.pos;
        }
        break;
    case DimType::Diameter:
        switch (id) {
        case 22371: return d.c.x;
        case 22372: return d.c.y;
        case 22373: return d.p1.x;
        case 22374: return d.p1.y;
        }
        break;
    case DimType::OrdinateX:
    case DimType::OrdinateY:
        switch (id) {
        case 22391: return d.p1.x;
        case 22392: return d.p1.y;
        case 22393: return flag(d.type == DimType::OrdinateY);
        case 22394: return d.p2.x;
        case 22395: return d.p2.y;
        }
        break;
    }
    return {};
}

double* dimField(DimEnt& d, int id) {
    switch (id) {
    case 22305: d.hasTextPos = true; return &d.textPos.x;
    case 22306: d.hasTextPos = true; return &d.textPos.y;
    default: break;
    }
    switch (d.type) {
    case DimType::Horizontal:
    case DimType::Vertical:
    case DimType::Parallel:
        switch (id) {
        case 22321: return &d.p1.x;
        case 22322: return &d.p1.y;
        case 22323: return &d.p2.x;
        case 22324: return &d.p2.y;
        case 22325: return &d.pos;
        }
        break;
    case DimType::Angular:
        switch (id) {
        case 22341: return &d.c.x;
        case 22342: return &d.c.y;
        case 22343: return &d.p1.x;
        case 22344: return &d.p1.y;
        case 22345: return &d.p2.x;
        case 22346: return &d.p2.y;
        case 22347: return &d.pos;
        }
        break;
    case DimType::Radial:
        switch (id) {
        case 22361: return &d.c.x;
        case 22362: return &d.c.y;
        case 22363: return &d.p1.x;
        case 22364: return &d.p1.y;
        case 22365: return &d.pos;
        }
        break;
    case DimType::Diameter:
        switch (id) {
        case 22371: return &d.c.x;
        case 22372: return &d.c.y;
        case 22373: return &d.p1.x;
        case 22374: return &d.p1.y;
        }
        break;
    case DimType::OrdinateX:
    case DimType::OrdinateY:
        switch (id) {
        case 22391: return &d.p1.x;
        case 22392: return &d.p1.y;
        case 22394: return &d.p2.x;
        case 22395: return &d.p2.y;
        }
        break;
    }
    return nullptr;
}

PropValue entityGet(const Document& doc, const Entity& e, int id) {
    switch (id) {
    case 20001: return static_cast<int>(e.kind());
    case 20004: return doc.layerIndexOf(e);
    case 20005: return doc.lineStyleIndexOf(e);
    case 20006: return e.page;
    case 20008: return colourValue(e.colour);
    case 20022: return e.ownColour ? 1 : 0;
    case 20011:
    case 20012:
    case 20013:
    case 20014: {
        const Box b = std::holds_alternative<InsertEnt>(e.g) ? doc.entityGeometryBox(e) : doc.entityBox(e);
        if (b.empty()) return 0.0;
        return id == 20011 ? b.x1 : id == 20012 ? b.y1 : id == 20013 ? b.x2 : b.y2;
    }
    default: break;
    }
    return std::visit(
        [&](const auto& g) -> PropValue {
            using T = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<T, PointEnt>) {
                if (id == 20101) return g.p.x;
                if (id == 20102) return g.p.y;
            } else if constexpr (std::is_same_v<T, LineEnt>) {
                switch (id) {
                case 20101: return g.a.x;
                case 20102: return g.a.y;
                case 20103: return g.b.x;
                case 20104: return g.b.y;
                }
            } else if constexpr (std::is_same_v<T, PolylineEnt>) {
                const int cv = doc.currentVertex;
                const Vertex* v = cv >= 0 && cv < static_cast<int>(g.v.size()) ? &g.v[static_cast<std::size_t>(cv)] : nullptr;
                switch (id) {
                case 20201: return flag(g.closed);
                case 20202: return g.smooth;
                case 20205: return g.radius;
                case 20206: return static_cast<int>(g.v.size());
                case 20207: return cv;
                case 20212: return v ? PropValue{v->p.x} : PropValue{};
                case 20213: return v ? PropValue{v->p.y} : PropValue{};
                case 20214: return v ? PropValue{v->radius} : PropValue{};
                case 20216: return v ? PropValue{v->bulge} : PropValue{};
                }
            } else if constexpr (std::is_same_v<T, CircleEnt>) {
                switch (id) {
                case 20301: return g.c.x;
                case 20302: return g.c.y;
                case 20303: return g.r;
                }
            } else if constexpr (std::is_same_v<T, ArcEnt>) {
                switch (id) {
                case 20401: return g.c.x;
                case 20402: return g.c.y;
                case 20403: return g.r;
                case 20413: return g.start;
                case 20414: return g.sweep;
                }
            } else if constexpr (std::is_same_v<T, TextEnt>) {
                switch (id) {
                case 20701: return g.p.x;
                case 20702: return g.p.y;
                case 20703: return g.text;
                case 20705: return std::max(0, indexById(doc.textStyles(), g.styleId));
                case 20706: return g.height;
                case 20707: return g.widthScale;
                case 20708: return g.align;
                case 20709: return g.angle;
                }
            } else if constexpr (std::is_same_v<T, InsertEnt>) {
                switch (id) {
                case 20801: return g.p.x;
                case 20802: return g.p.y;
                case 20803: return doc.blockIndexById(g.blockId);
                case 20804: return g.angle;
                case 20805: return g.sx;
                case 20806: return g.sy;
                }
            } else if constexpr (std::is_same_v<T, HatchEnt>) {
                switch (id) {
                case 20901: return std::max(0, indexById(doc.hatchStyles(), g.styleId));
                case 20902: return g.scale;
                case 20903: return g.angle;
                }
            } else if constexpr (std::is_same_v<T, RectEnt>) {
                switch (id) {
                case 21201: return g.c.x;
                case 21202: return g.c.y;
                case 21203: return g.w;
                case 21204: return g.h;
                case 21205: return g.angle;
                case 21206: return g.radius;
                }
            } else if constexpr (std::is_same_v<T, DimEnt>) {
                if (id == 22301) return std::max(0, indexById(doc.dimStyles(), g.styleId));
                return dimGet(g, id);
            }
            return {};
        },
        e.g);
}

bool entityPut(Document& doc, int handle, int id, const PropValue& v) {
    const Entity* cur = doc.entity(handle);
    if (!cur) return false;
    const Num n = num(v);
    auto idAt = [](const auto& table, int i) { return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i)].id : -1; };
    switch (id) {
    case 20004: {
        const int lid = idAt(doc.layers(), n.i);
        if (!n.ok || lid < 0) return false;
        doc.edit(handle)->layerId = lid;
        return true;
    }
    case 20005: {
        const int sid = idAt(doc.lineStyles(), n.i);
        if (!n.ok || sid < 0) return false;
        doc.edit(handle)->lineStyleId = sid;
        return true;
    }
    case 20006:
        if (!n.ok || n.i < 0 || n.i >= doc.pageCount() || cur->page == Document::kPendingPage) return false;
        doc.edit(handle)->page = n.i;
        return true;
    case 20008:
        if (!n.ok) return false;
        doc.edit(handle)->colour = asColour(n.i);
        return true;
    case 20022:
        if (!n.ok) return false;
        doc.edit(handle)->ownColour = n.i != 0;
        return true;
    default: break;
    }
    // Check the property exists for this kind before copying the entity.
    if (std::holds_alternative<std::monostate>(entityGet(doc, *cur, id))) return false;
    if (id == 20001 || id == 20206 || (id >= 20011 && id <= 20014) || id == 22302) return false;  // read only
    if (id == 20207) {
        if (!n.ok) return false;
        doc.currentVertex = n.i;
        return true;
    }
    Entity e = *cur;
    const bool ok = std::visit(
        [&](auto& g) -> bool {
            using T = std::decay_t<decltype(g)>;
            if constexpr (std::is_same_v<T, TextEnt>) {
                if (id == 20703) {
                    g.text = propToString(v);
                    return true;
                }
            }
            if constexpr (std::is_same_v<T, DimEnt>) {
                if (id == 22304) {
                    g.text = propToString(v);
                    return true;
                }
                if (id == 22303) {
                    if (!n.ok) return false;
                    g.ownText = n.i != 0;
                    return true;
                }
                if (id == 22301) {
                    const int sid = idAt(doc.dimStyles(), n.i);
                    if (!n.ok || sid < 0) return false;
                    g.styleId = sid;
                    return true;
                }
                if (id == 22393) {
                    if (!n.ok) return false;
                    g.type = n.i ? DimType::OrdinateY : DimType::OrdinateX;
                    return true;
                }
                double* f = dimField(g, id);
                if (!f || !n.ok) return false;
                *f = n.d;
                return true;
            }
            if (!n.ok) return false;
            if constexpr (std::is_same_v<T, PointEnt>) {
                (id == 20101 ? g.p.x : g.p.y) = n.d;
            } else if constexpr (std::is_same_v<T, LineEnt>) {
                double* f[] = {&g.a.x, &g.a.y, &g.b.x, &g.b.y};
                *f[id - 20101] = n.d;
            } else if constexpr (std::is_same_v<T, PolylineEnt>) {
                const int cv = doc.currentVertex;
                Vertex* vx = cv >= 0 && cv < static_cast<int>(g.v.size()) ? &g.v[static_cast<std::size_t>(cv)] : nullptr;
                switch (id) {
                case 20201: g.closed = n.i != 0; break;
                case 20202:
                    if (n.i != 0 && n.i != 7 && n.i != 8 && n.i != 9) return false;
                    g.smooth = n.i;
                    break;
                case 20205: g.radius = n.d; break;
                case 20212: if (!vx) return false; vx->p.x = n.d; break;
                case 20213: if (!vx) return false; vx->p.y = n.d; break;
                case 20214: if (!vx) return false; vx->radius = n.d; break;
                case 20216: if (!vx) return false; vx->bulge = n.d; break;
                default: return false;
                }
            } else if constexpr (std::is_same_v<T, CircleEnt>) {
                double* f[] = {&g.c.x, &g.c.y, &g.r};
                *f[id - 20301] = n.d;
            } else if constexpr (std::is_same_v<T, ArcEnt>) {
                switch (id) {
                case 20401: g.c.x = n.d; break;
                case 20402: g.c.y = n.d; break;
                case 20403: g.r = n.d; break;
                case 20413: g.start = n.d; break;
                case 20414: g.sweep = n.d; break;
                default: return false;
                }
            } else if constexpr (std::is_same_v<T, TextEnt>) {
                switch (id) {
                case 20701: g.p.x = n.d; break;
                case 20702: g.p.y = n.d; break;
                case 20705: {
                    const int sid = idAt(doc.textStyles(), n.i);
                    if (sid < 0) return false;
                    g.styleId = sid;
                    break;
                }
                case 20706: g.height = n.d; break;
                case 20707: g.widthScale = n.d; break;
                case 20708: g.align = n.i; break;
                case 20709: g.angle = n.d; break;
                default: return false;
                }
            } else if constexpr (std::is_same_v<T, InsertEnt>) {
                switch (id) {
                case 20801: g.p.x = n.d; break;
                case 20802: g.p.y = n.d; break;
                case 20803: {
                    if (n.i < 0 || n.i >= doc.blockCount()) return false;
                    g.blockId = doc.block(n.i).id;
                    break;
                }
                case 20804: g.angle = n.d; break;
                case 20805: g.sx = n.d; break;
                case 20806: g.sy = n.d; break;
                default: return false;
                }
            } else if constexpr (std::is_same_v<T, HatchEnt>) {
                switch (id) {
                case 20901: {
                    const int sid = idAt(doc.hatchStyles(), n.i);
                    if (sid < 0) return false;
                    g.styleId = sid;
                    break;
                }
                case 20902: g.scale = n.d; break;
                case 20903: g.angle = n.d; break;
                default: return false;
                }
            } else if constexpr (std::is_same_v<T, RectEnt>) {
                double* f[] = {&g.c.x, &g.c.y, &g.w, &g.h, &g.angle, &g.radius};
                *f[id - 21201] = n.d;
            }
            return true;
        },
        e.g);
    if (!ok) return false;
    *doc.edit(handle) = std::move(e);
    return true;
}

}  // namespace

bool propToInt(const PropValue& v, int& out) {
    if (const int* i = std::get_if<int>(&v)) {
        out = *i;
        return true;
    }
    if (const double* d = std::get_if<double>(&v)) {
        if (!std::isfinite(*d)) return false;
        const double r = std::round(*d);
        if (r >= 0 && r <= 4294967295.0) out = static_cast<int>(static_cast<std::uint32_t>(r));  // colours given as reals
        else if (r >= std::numeric_limits<int>::min()) out = static_cast<int>(r);
        else return false;
        return true;
    }
    if (const QString* s = std::get_if<QString>(&v)) {
        bool ok = false;
        out = s->trimmed().toInt(&ok);
        return ok;
    }
    return false;
}

bool propToDouble(const PropValue& v, double& out) {
    if (const double* d = std::get_if<double>(&v)) {
        out = *d;
        return true;
    }
    if (const int* i = std::get_if<int>(&v)) {
        out = *i;
        return true;
    }
    if (const QString* s = std::get_if<QString>(&v)) {
        bool ok = false;
        out = s->trimmed().toDouble(&ok);
        return ok;
    }
    return false;
}

QString propToString(const PropValue& v) {
    if (const QString* s = std::get_if<QString>(&v)) return *s;
    if (const int* i = std::get_if<int>(&v)) return QString::number(*i);
    if (const double* d = std::get_if<double>(&v)) return QString::number(*d, 'g', 17);
    return {};
}

PropValue getProperty(const Document& doc, int id, int obj) {
    if (id >= 1 && id < 200) {
        const GridSettings& g = doc.grid();
        switch (id) {
        case 3: return doc.path;
        case 12:
        case 13:
        case 14: {
            const Box b = doc.pageExtents();
            if (b.empty()) return 0.0;
            return id == 12 ? b.x1 : id == 13 ? b.x2 : b.y2;
        }
        case 32: return colourValue(doc.page(doc.activePage()).colour);
        case 48: return flag(g.show);
        case 141: return g.originX;
        case 142: return g.originY;
        case 143: return g.stepX;
        case 144: return g.stepY;
        case 146: return colourValue(g.colour);
        case 147: return g.boldX;
        case 148: return g.boldY;
        case 150: return colourValue(g.boldColour);
        }
        return {};
    }
    if (id >= 201 && id < 300) {
        if (obj < 0) obj = doc.activePage();
        if (obj >= doc.pageCount()) return {};
        const Page& p = doc.page(obj);
        switch (id) {
        case 201: return p.name;
        case 202: return colourValue(p.colour);
        }
        return {};
    }
    if (id >= 301 && id < 400) {
        const Layer* l = at(doc.layers(), obj);
        if (!l) return {};
        switch (id) {
        case 301: return l->name;
        case 302: return colourValue(l->colour);
        case 303: return colourValue(l->fill);
        case 304: return l->width;
        case 305: return flag(l->visible);
        case 306: return flag(l->locked);
        }
        return {};
    }
    if (id >= 401 && id < 500) {
        const TextStyle* t = at(doc.textStyles(), obj);
        if (!t) return {};
        switch (id) {
        case 401: return t->name;
        case 402: return t->font;
        case 408: return flag(t->filled);
        case 412: return flag(t->byLines);
        }
        return {};
    }
    if (id >= 501 && id < 600) {
        const LineStyle* l = at(doc.lineStyles(), obj);
        if (!l) return {};
        if (id == 501) return l->name;
        if (id == 502) return l->description;
        return {};
    }
    if (id >= 601 && id < 700) {
        const DimStyle* d = at(doc.dimStyles(), obj);
        if (!d) return {};
        if (id == 601) return d->name;
        if (id == 611) return d->decimals();
        if (id >= DimStyle::kFirst && id <= DimStyle::kLast) return d->get(id);
        return {};
    }
    if (id >= 701 && id < 800) {
        const HatchStyle* h = at(doc.hatchStyles(), obj);
        if (!h) return {};
        if (id == 701) return h->name;
        if (id == 702) return h->definition;
        return {};
    }
    if (id >= 901 && id < 1000) {
        if (obj < 0 || obj >= doc.blockCount()) return {};
        const Block& b = doc.block(obj);
        switch (id) {
        case 901: return b.name;
        case 902:
        case 903: {
            const Box box = doc.blockBox(b.id, true);
            return id == 902 ? box.width() : box.height();
        }
        case 904: return b.base.x;
        case 905: return b.base.y;
        }
        return {};
    }
    if (id >= 20001 && id <= 22399) {
        const Entity* e = doc.entity(obj);
        if (!e) return {};
        return entityGet(doc, *e, id);
    }
    return {};
}

bool putProperty(Document& doc, int id, int obj, const PropValue& v) {
    const Num n = num(v);
    if (id >= 1 && id < 200) {
        GridSettings& g = doc.grid();
        if (id == 3) {
            doc.path = propToString(v);
            return true;
        }
        if (!n.ok) return false;
        switch (id) {
        case 32: doc.pageRef(doc.activePage()).colour = asColour(n.i); break;
        case 48: g.show = n.i != 0; break;
        case 141: g.originX = n.d; break;
        case 142: g.originY = n.d; break;
        case 143: g.stepX = n.d; break;
        case 144: g.stepY = n.d; break;
        case 146: g.colour = asColour(n.i); break;
        case 147: g.boldX = n.d; break;
        case 148: g.boldY = n.d; break;
        case 150: g.boldColour = asColour(n.i); break;
        default: return false;
        }
        doc.touch();
        return true;
    }
    if (id >= 201 && id < 300) {
        if (obj < 0) obj = doc.activePage();
        if (obj >= doc.pageCount()) return false;
        Page& p = doc.pageRef(obj);
        if (id == 201) p.name = propToString(v);
        else if (id == 202 && n.ok) p.colour = asColour(n.i);
        else return false;
        doc.touch();
        return true;
    }
    if (id >= 301 && id < 400) {
        Layer* l = at(doc.layersRef(), obj);
        if (!l) return false;
        if (id == 301) {
            const QString name = propToString(v);
            const int other = indexByName(doc.layers(), name);
            if (name.isEmpty() || (other >= 0 && other != obj)) return false;
            l->name = name;
        } else if (!n.ok) {
            return false;
        } else {
            switch (id) {
            case 302: l->colour = asColour(n.i); break;
            case 303: l->fill = asColour(n.i); break;
            case 304: l->width = n.d; break;
            case 305: l->visible = n.i != 0; break;
            case 306: l->locked = n.i != 0; break;
            default: return false;
            }
        }
        doc.touch();
        return true;
    }
    if (id >= 401 && id < 500) {
        TextStyle* t = at(doc.textStylesRef(), obj);
        if (!t) return false;
        if (id == 401) t->name = propToString(v);
        else if (id == 402) t->font = propToString(v);
        else if (id == 408 && n.ok) t->filled = n.i != 0;
        else if (id == 412 && n.ok) t->byLines = n.i != 0;
        else return false;
        doc.touch();
        return true;
    }
    if (id >= 501 && id < 600) {
        LineStyle* l = at(doc.lineStylesRef(), obj);
        if (!l) return false;
        if (id == 501) {
            const QString name = propToString(v);
            const int other = indexByName(doc.lineStyles(), name);
            if (name.isEmpty() || (other >= 0 && other != obj)) return false;
            l->name = name;
        } else if (id == 502) {
            l->description = propToString(v);
        } else {
            return false;
        }
        doc.touch();
        return true;
    }
    if (id >= 601 && id < 700) {
        DimStyle* d = at(doc.dimStylesRef(), obj);
        if (!d) return false;
        if (id == 601) d->name = propToString(v);
        else if (id >= DimStyle::kFirst && id <= DimStyle::kLast && n.ok) d->set(id, id == 611 ? n.i : n.d);
        else return false;
        doc.touch();
        return true;
    }
    if (id >= 701 && id < 800) {
        HatchStyle* h = at(doc.hatchStylesRef(), obj);
        if (!h) return false;
        if (id == 701) h->name = propToString(v);
        else if (id == 702) h->definition = propToString(v);
        else return false;
        doc.touch();
        return true;
    }
    if (id >= 901 && id < 1000) {
        if (id == 901) return doc.renameBlock(obj, propToString(v));
        return false;
    }
    if (id >= 20001 && id <= 22399) return entityPut(doc, obj, id, v);
    return false;
}

}  // namespace cad
