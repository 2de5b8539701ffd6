// Gemlar: the Data Matrix generator the programs call through two exchange files in the
// current folder. Reads in.txt (the bytes to encode, nothing added), makes an ECC 200 symbol
// with libdmtx in the size given as the one argument ("Automatic" or rows "x" columns) and
// writes its module map to out.txt: one line per module row, top row first, "*" for a dark
// module and " " for a light one, CR LF after every line but the last. On failure out.txt
// holds a message for the operator and the exit code is not 0.

#include <dmtx.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

namespace {

void writeOut(const std::string &text)
{
    std::ofstream out("out.txt", std::ios::binary | std::ios::trunc);
    out << text;
}

int fail(int code, const std::string &message)
{
    writeOut(message);
    return code;
}

// DmtxSymbolSquareAuto, a symbol size index, or -100 for a size libdmtx does not make.
int sizeIndex(const std::string &size)
{
    if (size == "Automatic")
        return DmtxSymbolSquareAuto;
    static const std::regex pattern("^([0-9]{1,4})x([0-9]{1,4})$");
    std::smatch m;
    if (!std::regex_match(size, m, pattern))
        return -100;
    const int rows = std::stoi(m[1]);
    const int cols = std::stoi(m[2]);
    for (int i = DmtxSymbol10x10; i <= DmtxSymbol16x48; ++i)
        if (dmtxGetSymbolAttribute(DmtxSymAttribSymbolRows, i) == rows
            && dmtxGetSymbolAttribute(DmtxSymAttribSymbolCols, i) == cols)
            return i;
    return -100;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string size = argc > 1 ? argv[1] : "Automatic";
    if (argc > 2)
        return fail(2, "Gemlar takes one size argument.");
    const int index = sizeIndex(size);
    if (index == -100)
        return fail(2, "Unsupported symbol size " + size + ".");

    std::ifstream in("in.txt", std::ios::binary);
    if (!in)
        return fail(3, "in.txt not found.");
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const int length = int(data.size());
    data.push_back(0); // a valid pointer even for empty data

    DmtxEncode *enc = dmtxEncodeCreate();
    if (!enc)
        return fail(4, "Out of memory.");
    dmtxEncodeSetProp(enc, DmtxPropPixelPacking, DmtxPack24bppRGB);
    dmtxEncodeSetProp(enc, DmtxPropImageFlip, DmtxFlipNone);
    dmtxEncodeSetProp(enc, DmtxPropScheme, DmtxSchemeAscii);
    dmtxEncodeSetProp(enc, DmtxPropSizeRequest, index);
    dmtxEncodeSetProp(enc, DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(enc, DmtxPropMarginSize, 0);
    const bool made = dmtxEncodeDataMatrix(enc, length, data.data()) == DmtxPass;
    if (!made) {
        dmtxEncodeDestroy(&enc);
        return fail(1, "The data does not fit a symbol of size " + size + ".");
    }
    const int width = dmtxImageGetProp(enc->image, DmtxPropWidth);
    const int height = dmtxImageGetProp(enc->image, DmtxPropHeight);
    std::string map;
    // libdmtx counts image rows from the bottom; the map starts with the top row.
    for (int row = 0; row < height; ++row) {
        if (row > 0)
            map += "\r\n";
        for (int col = 0; col < width; ++col) {
            int value = 255;
            dmtxImageGetPixelValue(enc->image, col, height - 1 - row, 0, &value);
            map += value < 128 ? '*' : ' ';
        }
    }
    dmtxEncodeDestroy(&enc);
    writeOut(map);
    return 0;
}
