// The Data Matrix editor's file (.DM), from the operator's folder or the controller's store:
// whatever reads must write back to a file that reads the same.
#include "fuzz/support/fuzzhome.h"
#include "symbols/datamatrixfile.h"
#include "symbols/iso15434.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const DataMatrixFile::Loaded loaded = DataMatrixFile::read(FuzzHome::bytes(data, size));
    if (!loaded.ok())
        return 0;
    DataMatrixFile::Contents c;
    c.size = *loaded.size;
    c.reverse = *loaded.reverse;
    c.spacing = *loaded.spacing;
    c.delay = *loaded.delay;
    c.text = *loaded.text;
    // A text that ends with the start of the marker ("@ENDDM") meets the marker written after it
    // and reads back shorter; the format has no escape for that.
    if ((c.text + QLatin1String(DataMatrixFile::EndMarker)).indexOf(QLatin1String(DataMatrixFile::EndMarker))
        != c.text.size())
        return 0;
    const DataMatrixFile::Loaded again = DataMatrixFile::read(DataMatrixFile::write(c).valueOr({}));
    // Line breaks inside a field would shift the lines; a read field never holds one.
    if (!again.ok() || *again.size != c.size || *again.reverse != c.reverse || *again.text != c.text)
        std::abort();
    // The check runs on every keystroke over the same texts.
    (void)Iso15434::report(c.text);
    (void)Iso15434::inputColours(c.text, true);
    (void)Iso15434::dataColours(c.text, true);
    (void)ShowCR(c.text);
    return 0;
}
