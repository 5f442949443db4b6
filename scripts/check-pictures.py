#!/usr/bin/env python3
"""Checks that the board program makes pixels from outside data only through
the picture reader (document/PictureReader).

A picture file, a lesson's bytes or a drop may be anything: a decoder that
Qt picks from the bytes may be the SVG reader, which opens files named
inside the drawing (a FIFO blocks it for good), and no decoder here bounds
what compressed data costs. So every QImage, QPixmap, QIcon, QImageReader,
QMovie or QSvgRenderer made from a path or from bytes goes through
PictureReader, which takes the kind from the name or the record, walks the
bytes within the bounds and hands the decoder only what it may see.

Allowed: pictures from the program's own resources (":/..." paths), pixels
made in memory (sizes, copies of pictures already decoded), and the places
listed in ALLOWED, each with its reason.

Usage: check-pictures.py [source root]; prints every place that makes
pixels another way and exits 1 when there is one.
"""
import os
import re
import sys

# Product code; tests, benchmarks and fuzz targets make their own pictures.
FOLDERS = ["app", "classroom", "document", "dualpen", "engine", "instruments", "libraries", "properties",
           "recorder", "services", "settings", "shell", "toolbars", "ui", "websearch"]

# (file, what the line makes pixels from): why it may.
ALLOWED = {
    ("document/PictureReader.cpp", "QImageReader"): "the picture reader itself: the one decoder of outside data",
    ("document/PictureReader.cpp", "QMovie"): "the picture reader's GIF player, over bytes it has walked and cut",
    ("services/ResourcePicture.cpp", "QImageReader"): "the program's own ':/' resources, any other path refused first",
    ("classroom/CPullScreen.cpp", "QPixmap"): "the curtain's handles, from the file's own table of ':/' resources",
    ("dualpen/CDPStuAttriFrm.cpp", "QIcon"): "button icons from the file's own table of ':/' resources",
    ("dualpen/CDPStuMainToolFrm.cpp", "QIcon"): "button icons from the file's own table of ':/' resources",
    ("dualpen/CStuPenWidthModule.cpp", "QIcon"): "button icons from the file's own table of ':/' resources",
    ("toolbars/CAlphaModule.cpp", "QIcon"): "iconPath() names a ':/' resource by the step's number",
    ("toolbars/CPenwidth.cpp", "QIcon"): "iconPath() names a ':/' resource by the width",
    ("toolbars/CShapeStyleModule.cpp", "QIcon"): "iconPath() names a ':/' resource by the shape",
}

CLASSES = r"(?:QImage|QPixmap|QIcon|QImageReader|QMovie|QSvgRenderer|QSvgWidget|QGraphicsSvgItem)"
# A constructor or a declaration with arguments: QImage(x), QImage name(x),
# new QMovie(x), QIcon{x}.
CONSTRUCT = re.compile(r"\b(" + CLASSES + r")\b\s*(?:[A-Za-z_]\w*\s*)?[({]")
# The same made through a factory: std::make_unique<QImageReader>(x),
# make_shared<QMovie>(x), QSharedPointer<QImage>::create(x).
MADE = re.compile(r"\b(?:make_unique|make_shared)\s*<\s*(" + CLASSES + r")\s*>\s*\(|\bQSharedPointer\s*<\s*("
                  + CLASSES + r")\s*>\s*::\s*create\s*\(")
# Reading members and functions that decode bytes or files.
READERS = re.compile(r"\b(loadFromData|fromData|addFile)\s*\(")
DECLARED = re.compile(r"\b" + CLASSES + r"\b\s*[*&]?\s*([A-Za-z_]\w*)\s*[;=({,)]")
RESOURCE = re.compile(r'^\s*(?:QStringLiteral|QLatin1String|QString|QString::fromLatin1)?\s*\(?\s*"(?::|qrc:)/')
# An argument that names a file or holds bytes.
OUTSIDE = re.compile(r"(path|file|name|url|bytes|data|folder|dir)", re.IGNORECASE)


def arguments(text, start):
    """The text between the bracket at `start` and its match."""
    depth = 0
    for i in range(start, len(text)):
        c = text[i]
        if c in "({":
            depth += 1
        elif c in ")}":
            depth -= 1
            if depth == 0:
                return text[start + 1:i]
    return text[start + 1:]


def split_top(args):
    parts, depth, cur = [], 0, ""
    for c in args:
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        if c == "," and depth == 0:
            parts.append(cur.strip())
            cur = ""
        else:
            cur += c
    if cur.strip():
        parts.append(cur.strip())
    return parts


# A function's parameters, not a constructor's arguments.
PARAMETERS = re.compile(r"^\s*(?:const\s+)?[A-Za-z_][\w:<>]*\s*[&*]*\s+[&*]*[A-Za-z_]\w*\s*(?:=[^,]*)?$")
# The branch of `path.startsWith(":/") ? QPixmap(path) : ...` that only a
# resource reaches.
RESOURCE_BRANCH = re.compile(r'startsWith\(\s*(?:QLatin1String|QStringLiteral)?\(?\s*":/"\s*\)?\s*\)\s*\?\s*$')


def from_outside(cls, args):
    """Whether a constructor with these arguments decodes outside data."""
    parts = split_top(args)
    if not parts:
        return False
    if all(PARAMETERS.match(p) for p in parts):
        return False  # a declaration of a function that returns a picture
    first = parts[0]
    if RESOURCE.match(first) or first.startswith("PictureReader::"):
        return False
    if cls in ("QImageReader", "QMovie", "QSvgRenderer", "QSvgWidget", "QGraphicsSvgItem"):
        return True  # every constructor with an argument reads a device, a file or bytes
    if first.startswith('"') or first.startswith("QStringLiteral") or first.startswith("QLatin1String"):
        return True  # a file named in the code
    if len(parts) >= 2 and not parts[1].startswith('"'):
        return False  # a size, or pixels in memory with their size
    return bool(OUTSIDE.search(first))


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: re.sub(r"[^\n]", " ", m.group(0)), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def check(root):
    wrong = []
    for top in FOLDERS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    text = strip_comments(f.read())
                line_of = lambda at: text.count("\n", 0, at) + 1
                found = []
                for m in CONSTRUCT.finditer(text):
                    cls = m.group(1)
                    args = arguments(text, m.end() - 1)
                    if RESOURCE_BRANCH.search(text[max(0, m.start() - 160):m.start()]):
                        continue
                    # A lambda's return type opens its body, not a picture.
                    if re.search(r"->\s*$", text[max(0, m.start() - 16):m.start()]):
                        continue
                    if from_outside(cls, args):
                        found.append((line_of(m.start()), cls, text[m.start():m.end()] + args.strip()[:60] + ")"))
                for m in MADE.finditer(text):
                    cls = m.group(1) or m.group(2)
                    args = arguments(text, m.end() - 1)
                    if from_outside(cls, args):
                        found.append((line_of(m.start()), cls, text[m.start():m.end()] + args.strip()[:60] + ")"))
                for m in READERS.finditer(text):
                    if not RESOURCE.match(arguments(text, m.end() - 1)):
                        found.append((line_of(m.start()), m.group(1), m.group(0)))
                # Qt's own reading of a file's kind opens the file.
                for m in re.finditer(r"\bQImageReader\s*::\s*\w+\s*\(", text):
                    found.append((line_of(m.start()), "QImageReader", m.group(0)))
                # load() on a picture this file or its header declares.
                pictures = set(DECLARED.findall(text))
                header = path[:-4] + ".h" if path.endswith(".cpp") else None
                if header and os.path.exists(header):
                    with open(header, encoding="utf-8", errors="replace") as f:
                        pictures |= set(DECLARED.findall(strip_comments(f.read())))
                for var in pictures:
                    for m in re.finditer(r"\b" + re.escape(var) + r"\s*(?:\.|->)\s*load\s*\(", text):
                        found.append((line_of(m.start()), "load", m.group(0)))
                for line, what, snippet in sorted(found):
                    allowed = ALLOWED.get((rel, what))
                    if allowed is None and what in ("load", "loadFromData", "fromData", "addFile"):
                        allowed = next((r for (f, w), r in ALLOWED.items() if f == rel and w == what), None)
                    if allowed is None:
                        wrong.append(f"{rel}:{line}: {snippet.strip()}")
    return wrong


# Lines the check must find, and lines it must let pass: it is checked on
# them before it checks the tree, so a change that blinds it fails too.
FOUND = [
    "QImage picture(path);",
    "const QImage image = QImage(fileName);",
    "label->setPixmap(QPixmap(m_path));",
    "QPixmap shown(name, \"PNG\");",
    "button->setIcon(QIcon(iconFile));",
    "QIcon icon(QStringLiteral(\"/usr/share/icons/a.png\"));",
    "QImageReader reader(&buffer);",
    "auto *movie = new QMovie(path);",
    "QSvgRenderer renderer(bytes);",
    "pixmap.loadFromData(bytes);",
    "const QImage image = QImage::fromData(data);",
    "QImage image; image.load(path);",
    "auto *drawing = new QSvgWidget(fileName);",
    "QIcon icon; icon.addFile(path);",
    "const QByteArray kind = QImageReader::imageFormat(path);",
    "auto job = [] { return QImage(path); };",
    "m_reader = std::make_unique<QImageReader>(m_buffer.get(), QByteArray(\"gif\"));",
    "auto movie = std::make_shared<QMovie>(path);",
    "auto picture = QSharedPointer<QImage>::create(fileName);",
]
PASSED = [
    "QImage image(64, 64, QImage::Format_ARGB32);",
    "QImage copy = QImage(size(), QImage::Format_RGB32);",
    "QPixmap canvas(size());",
    "button->setIcon(QIcon(QStringLiteral(\":/PenToolBar/Lock.png\")));",
    "QPixmap arrow(\":/Other/ArrowUP.png\");",
    "icon.addFile(QStringLiteral(\":/PenToolBar/Lock/ToolLock.png\"), QSize());",
    "QIcon(QPixmap::fromImage(picture));",
    "QImage shown = QImage(PictureReader::decodeFile(path));",
    "QPixmap p = path.startsWith(QLatin1String(\":/\")) ? QPixmap(path) : QPixmap();",
    "QPixmap thumbnail(const QString &path);",
    "QImage image; settings.load(path);",
    "auto job = [bytes = m_bytes, pixels = m_pixels]() -> QImage { if (!pixels.isNull()) return pixels; };",
    "auto canvas = std::make_shared<QImage>(size(), QImage::Format_ARGB32);",
    "auto shown = std::make_unique<QImage>();",
    "auto buffer = std::make_unique<QBuffer>();",
]


def self_test():
    import tempfile
    wrong = []
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "engine"))
        for i, line in enumerate(FOUND + PASSED):
            with open(os.path.join(root, "engine", f"case{i}.cpp"), "w", encoding="utf-8") as f:
                f.write("void f()\n{\n    " + line + "\n}\n")
        found = {int(re.match(r"engine/case(\d+)\.cpp", w).group(1)) for w in check(root)}
    for i, line in enumerate(FOUND):
        if i not in found:
            wrong.append("the check misses: " + line)
    for i, line in enumerate(PASSED, len(FOUND)):
        if i in found:
            wrong.append("the check wrongly finds: " + line)
    return wrong


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
    wrong = self_test() + check(root)
    for w in wrong:
        print(w + "  -- makes pixels from outside data; read it through PictureReader")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
