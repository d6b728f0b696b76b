// The font and SVG libraries keep their caches until the process ends.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libpango\nleak:librsvg\nleak:libglib\n";
}
