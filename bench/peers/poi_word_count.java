// Counts the whitespace-separated words of the slide text Apache POI
// extracts from each file (.pptx through XSLF, .ppt through HSLF), all files
// in one JVM, for bench/peers.sh.
// Usage: java -cp CLASSPATH PoiWordCount FILE...

import java.io.File;
import org.apache.poi.sl.extractor.SlideShowExtractor;
import org.apache.poi.sl.usermodel.SlideShow;
import org.apache.poi.sl.usermodel.SlideShowFactory;

final class PoiWordCount {
    private PoiWordCount() {}

    static long CountWords(String text) {
        long words = 0;
        boolean inWord = false;
        for (int i = 0; i < text.length(); ++i) {
            final boolean space = Character.isWhitespace(text.charAt(i));
            if (!space && !inWord) ++words;
            inWord = !space;
        }
        return words;
    }

    @SuppressWarnings({"rawtypes", "unchecked"})
    static long CountFile(String path) throws Exception {
        try (SlideShow slides = SlideShowFactory.create(new File(path), null, true);
             SlideShowExtractor extractor = new SlideShowExtractor(slides)) {
            return CountWords(extractor.getText());
        }
    }

    public static void main(String[] args) {
        if (args.length == 0) {
            System.err.println("usage: PoiWordCount FILE...");
            System.exit(2);
        }
        long unreadable = 0;
        long words = 0;
        for (final String path : args) {
            try {
                words += CountFile(path);
            } catch (Exception | LinkageError | StackOverflowError | OutOfMemoryError e) {
                // A damaged file costs POI its text, as it costs every other tool;
                // an encrypted one may need schema classes that are not there.
                ++unreadable;
                System.err.println(path + ": " + e);
            }
        }
        System.out.println("files " + args.length + " unreadable " + unreadable + " words " + words);
    }
}
