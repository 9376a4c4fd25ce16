<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ja_JP">
<context>
    <name>app</name>
    <message>
        <source>メモリが足りません。プログラムを終了します。</source>
        <translation>Out of memory: the program ends.</translation>
    </message>
    <message>
        <source>使い方: kelvash [Qt のオプション]... [ファイル|フォルダー]...
ファイルとそのハッシュ値をウィンドウの一覧に表示します。フォルダーはその下のすべてのファイルを表します。

  --check ファイル  チェックサムファイルに書かれたファイルを一覧にして検証します
  --help     この説明を表示して終了します
  --version  バージョンを表示して終了します
  --         これより後の引数をすべて名前として扱います
</source>
        <translation>Usage: kelvash [Qt-option]... [FILE|FOLDER]...
Lists files with their hashes in a window. A folder stands for every file below it.

  --check FILE  list the files a checksum file names and verify them
  --help     show this help and exit
  --version  show the version and exit
  --         take every argument after it as a name
</translation>
    </message>
</context>
<context>
    <name>cli</name>
    <message>
        <source>メモリが足りません</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>%1: チェックサム行の形式が正しくありません</source>
        <translation>%1: improperly formatted checksum line</translation>
    </message>
    <message>
        <source>%1: 対応していないアルゴリズムです</source>
        <translation>%1: unsupported algorithm</translation>
    </message>
    <message>
        <source>フォルダは受け付けられません</source>
        <translation>Folders are not accepted</translation>
    </message>
    <message>
        <source>比較元ファイルが読み込まれていません</source>
        <translation>No file to compare with has been read</translation>
    </message>
    <message>
        <source>標準出力</source>
        <translation>standard output</translation>
    </message>
    <message>
        <source>、長いメッセージで二つの経路の結果が違います</source>
        <translation>, paths disagree on a long message</translation>
    </message>
    <message>
        <source>すべての自己テストに合格しました。
</source>
        <translation>All self tests passed.
</translation>
    </message>
    <message>
        <source>自己テストに失敗しました。
</source>
        <translation>A self test FAILED.
</translation>
    </message>
    <message>
        <source>ルート フォルダーは検索しません</source>
        <translation>the root folder is not searched</translation>
    </message>
    <message>
        <source>使い方: kelvash-cli [オプション]... [パス]...
詳しくは &apos;kelvash-cli --help&apos; を実行してください。
</source>
        <translation>Usage: kelvash-cli [OPTION]... [PATH]...
Try &apos;kelvash-cli --help&apos; for more information.
</translation>
    </message>
    <message>
        <source>%1 オプションはチェックサムの検査でだけ使えます</source>
        <translation>the %1 option is meaningful only when verifying checksums</translation>
    </message>
    <message>
        <source>%1 オプションはチェックサムの検査では使えません</source>
        <translation>the %1 option is meaningless when verifying checksums</translation>
    </message>
    <message>
        <source>--check と --compare は同時に使えません</source>
        <translation>--check and --compare cannot be used together</translation>
    </message>
    <message>
        <source>--compare は自分の行を出力します: --format と --lower は使えません</source>
        <translation>--compare prints its own rows: --format and --lower do not apply</translation>
    </message>
    <message>
        <source>--format=table、csv、html には一覧にするファイルが必要です</source>
        <translation>--format=table, csv and html need the files to list</translation>
    </message>
    <message>
        <source>--format=table、csv、html はファイルを名前とサイズで一覧にします: 標準入力は使えません</source>
        <translation>--format=table, csv and html list files by name and size: not standard input</translation>
    </message>
    <message>
        <source>--selftest にはパスも他の処理も指定できません</source>
        <translation>--selftest takes no paths and no other task</translation>
    </message>
    <message>
        <source>複数のアルゴリズムはハッシュの表示 (sum と tag の形式) にだけ使えます</source>
        <translation>several algorithms only print digests (the sum and tag formats)</translation>
    </message>
    <message>
        <source>不明なアルゴリズム &apos;%1&apos;</source>
        <translation>unknown algorithm &apos;%1&apos;</translation>
    </message>
    <message>
        <source>不明な形式 &apos;%1&apos; (sum、tag、table、csv、html のいずれかです)</source>
        <translation>unknown format &apos;%1&apos; (sum, tag, table, csv or html)</translation>
    </message>
    <message>
        <source>出力ファイル名が空です</source>
        <translation>the output file name is empty</translation>
    </message>
    <message>
        <source>比較するファイル名が空です</source>
        <translation>the file to compare is empty</translation>
    </message>
    <message>
        <source>オプション &apos;%1&apos; には引数が必要です</source>
        <translation>option &apos;%1&apos; requires an argument</translation>
    </message>
    <message>
        <source>オプションには引数が必要です -- &apos;%1&apos;</source>
        <translation>option requires an argument -- &apos;%1&apos;</translation>
    </message>
    <message>
        <source>認識できないオプション &apos;%1&apos;</source>
        <translation>unrecognized option &apos;%1&apos;</translation>
    </message>
    <message>
        <source>無効なオプション -- &apos;%1&apos;</source>
        <translation>invalid option -- &apos;%1&apos;</translation>
    </message>
    <message>
        <source>%1/%2 ファイル, </source>
        <translation>%1/%2 files, </translation>
    </message>
    <message>
        <source>%1 / %2</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>, 残り %1</source>
        <translation>, %1 left</translation>
    </message>
    <message>
        <source>フォルダーを読めません: %1</source>
        <translation>cannot read folder: %1</translation>
    </message>
    <message>
        <source>使い方: kelvash-cli [オプション]... [パス]...
  または: kelvash-cli -c [オプション]... [チェックサム ファイル]...
  または: kelvash-cli --compare ファイル [オプション]... パス...
ファイルのハッシュを表示または検査します: CRC-32、MD5、RIPEMD-128、RIPEMD-160、
SHA-1、SHA-256、SHA-384、SHA-512、Tiger、BLAKE3、SHA3-256、SHA3-512、
BLAKE2b、XXH3-128。

フォルダーはその下のすべてのファイルを表し、Kelvash のウィンドウと同じ順に
並びます (隠し項目、特殊ファイル、フォルダーへのリンクは除きます)。
パスがないとき、またはパスが - のときは標準入力を読みます。

ハッシュ:
  -a, --algorithm=名前  crc32 (既定)、md5、rmd128、rmd160、sha1、sha256、
                        sha384、sha512、tiger、blake3、sha3-256、sha3-512、
                        blake2b、xxh128 (大文字小文字は問いません)。
                        ウィンドウの表記 (MD-5、SHA256、TIGER ...) も使えます
                        カンマで区切って複数 (md5,sha256)、all で全部: 各ファイルを
                        一度だけ読み、ファイルごとにアルゴリズムの順に 1 行ずつ
                        表示します (sum と tag の形式)
      --format=形式     sum: ハッシュ、空白 2 つ、名前 (既定。sha256sum が
                          書き、読む形式)
                        tag: アルゴリズム (名前) = ハッシュ (BSD 形式)
                        table: ウィンドウのチェック項目の表 (全行)
                        csv: ウィンドウのテキスト保存 (UTF-16、カンマ区切り)
                        html: ウィンドウの HTML 保存
      --lower           coreutils と同じくハッシュを小文字で表示します
  -o, --output=ファイル
                        出力をファイルに書きます: すべて書くか、書き込み中に
                        問題があれば何も書きません

検査 (-c):
  -c, --check           チェックサム ファイルのハッシュを読んで検査します
      --quiet           一致したファイルごとの OK を表示しません
      --status          結果を表示しません。終了ステータスで示します
      --ignore-missing  存在しないファイルについては何も言いません
      --strict          形式の正しくないチェックサム行があれば失敗します
  -w, --warn            形式の正しくないチェックサム行をすべて示します

比較:
      --compare=ファイル
                        ファイルのハッシュを求め、一覧の各ファイルに一致 (=)
                        か不一致 (x) の印を付けます (ウィンドウの比較欄と同じ)

その他:
      --selftest        すべてのエンジンの自己テストを、移植版の経路と
                        このプロセッサーが使う経路で行います
  -h, --help            このヘルプを表示します
      --version         バージョンと使用中のエンジンを表示します

チェックサム ファイルは sum 形式 (空白 1 つか 2 つ、* はバイナリ)、tag 形式、
SFV (名前 CRC32、; はコメント) が読めます。CR LF の行末、バイト順マーク、
エスケープした名前 (バックスラッシュで始まる行)、大文字小文字どちらの数字も
読めます。名前は現在のフォルダーから、なければチェックサム ファイルの
フォルダーから探します。--quiet、--status、--warn は最後のものが効きます。
アルゴリズムはタグ、-a、またはハッシュの長さで決まります: 8 は CRC-32、
32 は MD5、40 は SHA-1、48 は Tiger、64 は SHA-256、96 は SHA-384、
128 は SHA-512 (RIPEMD、BLAKE3、SHA-3、BLAKE2b、XXH3 はタグか -a でのみ)。

終了ステータス: すべて成功したとき 0、ハッシュが一致しないかファイルが
読めなかったとき 1、使い方の誤りのとき 2。

例:
  kelvash-cli -a sha256 --lower *.iso &gt; SHA256SUMS
  kelvash-cli -c SHA256SUMS
  kelvash-cli -c --quiet release.sfv
  kelvash-cli -a md5 --compare copy.bin originals/
</source>
        <translation>Usage: kelvash-cli [OPTION]... [PATH]...
  or:  kelvash-cli -c [OPTION]... [CHECKSUM-FILE]...
  or:  kelvash-cli --compare FILE [OPTION]... PATH...
Print or check file digests: CRC-32, MD5, RIPEMD-128, RIPEMD-160, SHA-1,
SHA-256, SHA-384, SHA-512, Tiger, BLAKE3, SHA3-256, SHA3-512, BLAKE2b and
XXH3-128.

A folder stands for every file below it, in the order the Kelvash window
lists them (hidden entries, special files and links to folders left out).
With no PATH, or when PATH is -, standard input is read.

Digests:
  -a, --algorithm=NAME  crc32 (default), md5, rmd128, rmd160, sha1, sha256,
                        sha384, sha512, tiger, blake3, sha3-256, sha3-512,
                        blake2b or xxh128, in any case; the window&apos;s
                        captions (MD-5, SHA256, TIGER ...) work too
                        several, separated by commas (md5,sha256), or all:
                        each file is read once and gets one line per
                        algorithm, in their order (sum and tag formats)
      --format=FORM     sum: DIGEST, two blanks, NAME (default; what
                          sha256sum writes and reads)
                        tag: ALGORITHM (NAME) = DIGEST (BSD style)
                        table: the window&apos;s checked-rows table, every row
                        csv: the window&apos;s text export (UTF-16, commas)
                        html: the window&apos;s HTML export
      --lower           print digests in lower case, as coreutils does
  -o, --output=FILE     write the output to FILE: the whole of it, or
                        nothing if anything goes wrong while writing

Checking (-c):
  -c, --check           read digests from the CHECKSUM-FILEs and verify them
      --quiet           do not print OK for each file that checks out
      --status          print no results; the exit status tells
      --ignore-missing  say nothing about listed files that do not exist
      --strict          fail on badly formed checksum lines
  -w, --warn            name every badly formed checksum line

Comparing:
      --compare=FILE    digest FILE and mark every listed file equal (=) or
                        different (x), as the window&apos;s comparison field does

Other:
      --selftest        run every engine&apos;s self test on its portable path
                        and on the one this processor uses
  -h, --help            show this help
      --version         show the version and the engines in use

Checksum files can be in the sum form (one or two blanks, * for binary),
the tag form, or SFV (NAME CRC32, ; comments); CR LF line ends, a byte-
order mark, escaped names (a line starting with a backslash) and digits
in either case are read. Names are looked up from the current folder, then
from the checksum file&apos;s folder. Of --quiet, --status and --warn the last
one given counts.
The algorithm comes from the tag, from -a, or else from the digest&apos;s
length: 8 CRC-32, 32 MD5, 40 SHA-1, 48 Tiger, 64 SHA-256, 96 SHA-384,
128 SHA-512 (RIPEMD, BLAKE3, SHA-3, BLAKE2b and XXH3 only through a tag
or -a).

Exit status: 0 when all went well, 1 when a digest did not match or a
file could not be read, 2 on a usage error.

Examples:
  kelvash-cli -a sha256 --lower *.iso &gt; SHA256SUMS
  kelvash-cli -c SHA256SUMS
  kelvash-cli -c --quiet release.sfv
  kelvash-cli -a md5 --compare copy.bin originals/
</translation>
    </message>
</context>
<context>
    <name>core</name>
    <message>
        <source>%1: 正しい形式のチェックサム行がありません</source>
        <translation>%1: no properly formatted checksum lines found</translation>
    </message>
    <message>
        <source>警告: 形式の正しくない行が 1 行あります</source>
        <translation>WARNING: 1 line is improperly formatted</translation>
    </message>
    <message>
        <source>警告: 形式の正しくない行が %1 行あります</source>
        <translation>WARNING: %1 lines are improperly formatted</translation>
    </message>
    <message>
        <source>警告: 対応していないアルゴリズムの行が 1 行あります</source>
        <translation>WARNING: 1 line names an unsupported algorithm</translation>
    </message>
    <message>
        <source>警告: 対応していないアルゴリズムの行が %1 行あります</source>
        <translation>WARNING: %1 lines name an unsupported algorithm</translation>
    </message>
    <message>
        <source>警告: 読めなかったファイルが 1 つあります</source>
        <translation>WARNING: 1 listed file could not be read</translation>
    </message>
    <message>
        <source>警告: 読めなかったファイルが %1 個あります</source>
        <translation>WARNING: %1 listed files could not be read</translation>
    </message>
    <message>
        <source>警告: 一致しなかったハッシュが 1 つあります</source>
        <translation>WARNING: 1 computed checksum did NOT match</translation>
    </message>
    <message>
        <source>警告: 一致しなかったハッシュが %1 個あります</source>
        <translation>WARNING: %1 computed checksums did NOT match</translation>
    </message>
    <message>
        <source>%1: 検査したファイルがありません</source>
        <translation>%1: no file was verified</translation>
    </message>
    <message>
        <source>%1: 一致したハッシュがありません。%2 桁のハッシュは %3 のものかもしれません: -a %4 で %3 として検査します</source>
        <translation>%1: no computed checksum matched; %2-digit checksums may also be %3: -a %4 checks them as %3</translation>
    </message>
    <message>
        <source>%1は一致しました。</source>
        <translation>%1 matches.</translation>
    </message>
    <message>
        <source>%1は一致しません。</source>
        <translation>%1 does not match.</translation>
    </message>
    <message>
        <source>比較は行われませんでした。</source>
        <translation>Nothing was compared.</translation>
    </message>
    <message>
        <source>貼り付けた文字列はハッシュ値ではありません</source>
        <translation>The pasted text is not a hash</translation>
    </message>
    <message>
        <source>ハッシュの種類が選択されていません</source>
        <translation>No hash type is selected</translation>
    </message>
    <message>
        <source>%1 のハッシュ値は %2 桁です。貼り付けた値は %3 桁です</source>
        <translation>A %1 hash has %2 digits; the pasted one has %3</translation>
    </message>
    <message>
        <source>ハッシュの種類が混在する一覧はタグ形式でのみ保存できます</source>
        <translation>A list of several hash types can only be saved in the tag format</translation>
    </message>
    <message>
        <source>%1 のハッシュ値は桁数で見分けられません。タグ形式で保存してください</source>
        <translation>%1 hashes cannot be told by their length; save in the tag format</translation>
    </message>
    <message>
        <source>SFV には CRC-32 のハッシュ値しか保存できません</source>
        <translation>SFV holds CRC-32 hashes only</translation>
    </message>
    <message>
        <source>SFV には改行を含む名前を保存できません: %1</source>
        <translation>SFV cannot hold a name with a line break: %1</translation>
    </message>
    <message>
        <source>保存するハッシュ値がありません</source>
        <translation>There are no hashes to save</translation>
    </message>
    <message>
        <source>一致</source>
        <translation>Match</translation>
    </message>
    <message>
        <source>不一致</source>
        <translation>Mismatch</translation>
    </message>
    <message>
        <source>見つかりません</source>
        <translation>Not found</translation>
    </message>
    <message>
        <source>読めません</source>
        <translation>Unreadable</translation>
    </message>
    <message>
        <source>検証: 一致 %1、不一致 %2、見つかりません %3</source>
        <translation>Verified: %1 match, %2 mismatch, %3 not found</translation>
    </message>
    <message>
        <source>、読めません %1</source>
        <translation>, %1 unreadable</translation>
    </message>
    <message>
        <source>%1 のハッシュ値のようです (%2 は %3 桁です)</source>
        <translation>This looks like a %1 digest (a %2 hash has %3 digits)</translation>
    </message>
    <message>
        <source>名前がありません</source>
        <translation>The name is missing</translation>
    </message>
    <message>
        <source>プログラムのパスがフルパスではありません</source>
        <translation>The program path is not a full path</translation>
    </message>
    <message>
        <source>UTF-8 でない文字は書けません</source>
        <translation>Text that is not UTF-8 cannot be written</translation>
    </message>
    <message>
        <source>制御文字は書けません</source>
        <translation>Control characters cannot be written</translation>
    </message>
    <message>
        <source>ファイル名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>サイズ</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>ファイル &quot;%1&quot; を作成できません: %2</source>
        <translation>Cannot create file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>読み込めなかったファイルは上書きしません: </source>
        <translation>A file that could not be read is not overwritten: </translation>
    </message>
    <message>
        <source>作成先のフォルダがわかりません</source>
        <translation>The destination folder is unknown</translation>
    </message>
    <message>
        <source>作成先はフルパスで指定してください</source>
        <translation>The destination must be a full path</translation>
    </message>
    <message>
        <source>Kelvash で開く</source>
        <translation>Open in Kelvash</translation>
    </message>
    <message>
        <source>%1 は Thunar のカスタム アクションのファイルとして読めません</source>
        <translation>%1 cannot be read as a Thunar custom actions file</translation>
    </message>
    <message>
        <source>プログラムのパスに % があるとショートカットに書けません</source>
        <translation>A program path holding % cannot go into a shortcut</translation>
    </message>
    <message>
        <source>開けません: %1</source>
        <translation>Cannot open: %1</translation>
    </message>
    <message>
        <source>読み込めません: %1</source>
        <translation>Cannot read: %1</translation>
    </message>
</context>
<context>
    <name>digest</name>
    <message>
        <source>%1 を開けません</source>
        <translation>Cannot open %1</translation>
    </message>
    <message>
        <source>ファイルが見つかりません</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>ファイル名の指定が間違っています</source>
        <translation>Invalid file name</translation>
    </message>
    <message>
        <source>オープンしたファイルが多すぎます</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>ファイルへのアクセスが拒否されました</source>
        <translation>Access denied</translation>
    </message>
    <message>
        <source>ファイルの末尾以降を読み込みました</source>
        <translation>Read past the end of the file</translation>
    </message>
    <message>
        <source>読み込み中にファイルが短くなりました</source>
        <translation>the file shrank while it was read</translation>
    </message>
    <message>
        <source>ディスクがいっぱいです</source>
        <translation>Disk full</translation>
    </message>
    <message>
        <source>入力値が数値ではありません</source>
        <translation>Input is not a number</translation>
    </message>
    <message>
        <source>I/O エラー (%1)</source>
        <translation>I/O error (%1)</translation>
    </message>
    <message>
        <source>%1 を読み込めません
%2</source>
        <translation>Cannot read %1
%2</translation>
    </message>
    <message>
        <source>通常のファイルではありません</source>
        <translation>not a regular file</translation>
    </message>
</context>
<context>
    <name>kelvash::app::TCompareDrop</name>
    <message>
        <source>コピー (&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>すべて選択 (&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>貼り付けて比較</source>
        <translation>Paste and compare</translation>
    </message>
</context>
<context>
    <name>kelvash::app::TMainForm</name>
    <message>
        <source>比較するファイルをここにドロップするか、ハッシュ値を貼り付けます (Ctrl+V)。</source>
        <translation>Drop a file to compare here, or paste a digest (Ctrl+V).</translation>
    </message>
    <message>
        <source>不明なエラーが発生しました</source>
        <translation>An unknown error occurred</translation>
    </message>
    <message>
        <source>ハッシュ リスト</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>調べたいハッシュを選択します。</source>
        <translation>Choose the hash to compute.</translation>
    </message>
    <message>
        <source>前面表示</source>
        <translation>On top</translation>
    </message>
    <message>
        <source>最前面表示の切り替えを行います。</source>
        <translation>Keep the window on top, or stop.</translation>
    </message>
    <message>
        <source>新規取得</source>
        <translation>New list</translation>
    </message>
    <message>
        <source>チェックの出力先</source>
        <translation>Output to</translation>
    </message>
    <message>
        <source>チェックした項目の出力先を選択します。</source>
        <translation>Choose where checked rows go.</translation>
    </message>
    <message>
        <source>クリップボード</source>
        <translation>Clipboard</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source> ここに比較するファイルをドロップ</source>
        <translation> Drop a file here to compare</translation>
    </message>
    <message>
        <source>現在の選択をクリップボードへ</source>
        <translation>Copy selection</translation>
    </message>
    <message>
        <source>現在の選択をファイルに印刷</source>
        <translation>Save selection to a file</translation>
    </message>
    <message>
        <source>リストの全てにチェックを入れます。</source>
        <translation>Check all rows.</translation>
    </message>
    <message>
        <source>リスト中の全てのチェックを解除します。</source>
        <translation>Uncheck all rows.</translation>
    </message>
    <message>
        <source>全消去</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>リストを消去します。</source>
        <translation>Clear the list.</translation>
    </message>
    <message>
        <source>全データが比較対象です</source>
        <translation>All rows are compared</translation>
    </message>
    <message>
        <source>チェック データが比較対象です</source>
        <translation>Checked rows are compared</translation>
    </message>
    <message>
        <source>終了処理</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>アプリケーションを終了していいですか?</source>
        <translation>Quit Kelvash?</translation>
    </message>
    <message>
        <source> 最前面に表示します。</source>
        <translation> Always on top.</translation>
    </message>
    <message>
        <source> 最前面表示を解除しました。</source>
        <translation> No longer on top.</translation>
    </message>
    <message>
        <source>比較元ファイルが読み込まれていません</source>
        <translation>No file to compare with has been read</translation>
    </message>
    <message>
        <source>比較ファイルを選択</source>
        <translation>Choose the file to compare</translation>
    </message>
    <message>
        <source>ファイルが未選択です。</source>
        <translation>No file chosen.</translation>
    </message>
    <message>
        <source>フォルダは受け付けられません</source>
        <translation>Folders are not accepted</translation>
    </message>
    <message>
        <source>貼り付けた値</source>
        <translation>Pasted value</translation>
    </message>
    <message>
        <source>ファイルの読込み (&amp;L)</source>
        <translation>&amp;Open files...</translation>
    </message>
    <message>
        <source>リストをHTML形式で保存 (&amp;S)</source>
        <translation>&amp;Save list as HTML...</translation>
    </message>
    <message>
        <source>終了 (&amp;X)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>選択を消去 (&amp;D)</source>
        <translation>&amp;Delete selection</translation>
    </message>
    <message>
        <source>リストを消去 (&amp;E)</source>
        <translation>Cl&amp;ear list</translation>
    </message>
    <message>
        <source>詳細を表示する (&amp;V)</source>
        <translation>Show &amp;details</translation>
    </message>
    <message>
        <source>設定 (&amp;S)</source>
        <translation>&amp;Settings...</translation>
    </message>
    <message>
        <source>バージョン情報 (&amp;V)</source>
        <translation>&amp;About Kelvash</translation>
    </message>
    <message>
        <source>消去 (&amp;D)</source>
        <translation>&amp;Delete</translation>
    </message>
    <message>
        <source>選択をクリップボードへ (&amp;C)</source>
        <translation>&amp;Copy selection</translation>
    </message>
    <message>
        <source>選択をファイルへ保存(&amp;S)</source>
        <translation>&amp;Save selection...</translation>
    </message>
    <message>
        <source>詳細表示 (&amp;L)</source>
        <translation>Detai&amp;ls</translation>
    </message>
    <message>
        <source>ファイルを読み込みます。</source>
        <translation>Open files.</translation>
    </message>
    <message>
        <source>詳細</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>現在選択しているデータの詳細を表示</source>
        <translation>Show details of the selected row</translation>
    </message>
    <message>
        <source>消去</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>選択している項目を削除します。</source>
        <translation>Delete the selected row.</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>各種設定を行います。</source>
        <translation>Change settings.</translation>
    </message>
    <message>
        <source>バージョン</source>
        <translation>About</translation>
    </message>
    <message>
        <source>バージョン情報を表示します。</source>
        <translation>Show the version.</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>アプリケーションを終了します。</source>
        <translation>Quit Kelvash.</translation>
    </message>
    <message>
        <source>ファイル (&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>処理 (&amp;R)</source>
        <translation>&amp;Rows</translation>
    </message>
    <message>
        <source>その他 (&amp;A)</source>
        <translation>&amp;More</translation>
    </message>
    <message>
        <source>最前面に表示</source>
        <translation>Always on top</translation>
    </message>
    <message>
        <source>上書きの確認</source>
        <translation>Confirm overwrite</translation>
    </message>
    <message>
        <source>%1 は既に存在します。
上書きしますか?</source>
        <translation>%1 already exists.
Overwrite it?</translation>
    </message>
    <message>
        <source>設定ファイルを書き込めません: %1
%2</source>
        <translation>Cannot write the settings file: %1
%2</translation>
    </message>
    <message>
        <source>読めないフォルダーがあります: </source>
        <translation>Folders could not be read: </translation>
    </message>
    <message>
        <source>設定ファイルを書き込めません: %1: %2</source>
        <translation>Cannot write the settings file: %1: %2</translation>
    </message>
    <message>
        <source>%1 %2 MB/s</source>
        <translation>%1 %2 MB/s</translation>
    </message>
    <message>
        <source>%1 %2/%3 %4 MB/s 残り%5</source>
        <translation>%1 %2/%3 %4 MB/s, %5 left</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>計算を中止します。(Esc)</source>
        <translation>Stop computing (Esc)</translation>
    </message>
    <message>
        <source>比較を中止しました</source>
        <translation>Comparison stopped</translation>
    </message>
    <message>
        <source>中止しました: %1 / %2 ファイル</source>
        <translation>Stopped: %1 of %2 files</translation>
    </message>
    <message>
        <source>比較ウィンドウ</source>
        <translation>Comparison window</translation>
    </message>
    <message>
        <source>ファイル リスト</source>
        <translation>File list</translation>
    </message>
    <message>
        <source>比較するファイルまたはハッシュ値</source>
        <translation>File or hash to compare</translation>
    </message>
    <message>
        <source>フォルダーの読込み (&amp;O)</source>
        <translation>Open fol&amp;der...</translation>
    </message>
    <message>
        <source>リストをテキスト形式で保存 (&amp;T)</source>
        <translation>Save list as &amp;text...</translation>
    </message>
    <message>
        <source>すべて選択 (&amp;A)</source>
        <translation>Select &amp;All</translation>
    </message>
    <message>
        <source>ハッシュ値をコピー (&amp;H)</source>
        <translation>Copy &amp;hashes</translation>
    </message>
    <message>
        <source>選択をファイルへ保存 (&amp;F)</source>
        <translation>Save selection to &amp;file...</translation>
    </message>
    <message>
        <source>チェックした項目を出力する (&amp;O)</source>
        <translation>&amp;Output checked rows</translation>
    </message>
    <message>
        <source>チェックした行がないので比較していません。行をチェックするか、設定の「比較は全データを対象」で全行を比較します</source>
        <translation>No row is checked, so nothing was compared. Check rows, or compare every row with &quot;Compare all rows&quot; in the settings</translation>
    </message>
    <message>
        <source>チェックサムファイル</source>
        <translation>Checksum file</translation>
    </message>
    <message>
        <source>%1 はチェックサムファイルです。
書かれているファイルをこれで検証しますか?
(いいえ: このファイル自体のハッシュ値を比較します)</source>
        <translation>%1 is a checksum file.
Verify the files it lists against it?
(No: compare the hash of this file itself)</translation>
    </message>
    <message>
        <source>チェックサムファイルで検証... (&amp;V)</source>
        <translation>&amp;Verify with Checksum File...</translation>
    </message>
    <message>
        <source>チェックサムファイルとして保存... (&amp;K)</source>
        <translation>Save as Chec&amp;ksum File...</translation>
    </message>
    <message>
        <source>検証</source>
        <translation>Verify</translation>
    </message>
    <message>
        <source>チェックサムファイルに書かれたファイルを検証します。(Ctrl+Shift+V)</source>
        <translation>Verifies the files a checksum file lists. (Ctrl+Shift+V)</translation>
    </message>
    <message>
        <source>照合: %1</source>
        <translation>Checked against: %1</translation>
    </message>
    <message>
        <source>検証を中止しました: %1 ファイル</source>
        <translation>Verification stopped: %1 files</translation>
    </message>
    <message>
        <source>sha256sum 形式 (*.sha256 *.sha512 *.sha1 *.md5 *SUMS)</source>
        <translation>sha256sum format (*.sha256 *.sha512 *.sha1 *.md5 *SUMS)</translation>
    </message>
    <message>
        <source>タグ形式 (*.sum *SUMS)</source>
        <translation>Tag format (*.sum *SUMS)</translation>
    </message>
    <message>
        <source>SFV (*.sfv)</source>
        <translation>SFV (*.sfv)</translation>
    </message>
    <message>
        <source>ハッシュ値のない %1 ファイルは書きませんでした</source>
        <translation>%1 files without a hash were not written</translation>
    </message>
    <message>
        <source>1 個のファイルを読み込めませんでした:</source>
        <translation>1 file could not be read:</translation>
    </message>
    <message>
        <source>%1 個のファイルを読み込めませんでした:</source>
        <translation>%1 files could not be read:</translation>
    </message>
    <message>
        <source>…ほか %1 個</source>
        <translation>… and %1 more</translation>
    </message>
    <message>
        <source>1 ファイル、%1、%2</source>
        <translation>1 file, %1, %2</translation>
    </message>
    <message>
        <source>%1 ファイル、%2、%3</source>
        <translation>%1 files, %2, %3</translation>
    </message>
    <message>
        <source>%1 %2/%3 残り%4</source>
        <translation>%1 %2/%3, %4 left</translation>
    </message>
    <message>
        <source>%1 残り%2</source>
        <translation>%1, %2 left</translation>
    </message>
</context>
<context>
    <name>kelvash::gui</name>
    <message>
        <source>期待値 (%1): %2</source>
        <translation>Expected (%1): %2</translation>
    </message>
    <message>
        <source>計算値: %1</source>
        <translation>Computed: %1</translation>
    </message>
</context>
<context>
    <name>kelvash::qt::TListChooser</name>
    <message>
        <source>キャンセル</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>kelvash::settings::TAboutBox</name>
    <message>
        <source>実装: </source>
        <translation>Engines: </translation>
    </message>
    <message>
        <source>バージョン情報</source>
        <translation>About Kelvash</translation>
    </message>
    <message>
        <source>製品名</source>
        <translation>Product name</translation>
    </message>
    <message>
        <source>バージョン   2.0.0</source>
        <translation>Version   2.0.0</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>使用者名：</source>
        <translation>User: </translation>
    </message>
    <message>
        <source>Kelvash v2 - ファイルのハッシュを計算して比べるツール</source>
        <translation>Kelvash v2 - compute and compare file hashes</translation>
    </message>
    <message>
        <source>ファイルのハッシュを計算して比べるツール</source>
        <translation>Computes and compares file hashes</translation>
    </message>
    <message>
        <source>エンジンはすべて自前の実装です</source>
        <translation>All engines are our own code</translation>
    </message>
    <message>
        <source>Qt 6 と Linux で動きます</source>
        <translation>Runs on Qt 6 and Linux</translation>
    </message>
</context>
<context>
    <name>kelvash::settings::TConfigForm</name>
    <message>
        <source>ハッシュ値を小文字で表示</source>
        <translation>Digests in lower case</translation>
    </message>
    <message>
        <source>チェックするとハッシュ値を sha256sum などと同じ小文字で表示・コピー・保存します。</source>
        <translation>When checked, digests are shown, copied and saved in lower case, as sha256sum prints them.</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>終了確認を行わない。</source>
        <translation>Quit without asking</translation>
    </message>
    <message>
        <source>チェックすると終了時に確認の問合せを行いません。</source>
        <translation>When checked, Kelvash quits without asking.</translation>
    </message>
    <message>
        <source>比較は全データを対象</source>
        <translation>Compare all rows</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>変更内容を修正します。</source>
        <translation>Save the changes.</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>ウィンドウを閉じます。</source>
        <translation>Close the window.</translation>
    </message>
    <message>
        <source>ショートカット</source>
        <translation>Shortcut</translation>
    </message>
    <message>
        <source>ショートカットの作成先</source>
        <translation>Create the shortcut in</translation>
    </message>
    <message>
        <source>規定値（送る）</source>
        <translation>Default (Send To)</translation>
    </message>
    <message>
        <source>ディスクトップ</source>
        <translation>Desktop</translation>
    </message>
    <message>
        <source>スタート メニュー</source>
        <translation>Applications menu</translation>
    </message>
    <message>
        <source>スタート アップ</source>
        <translation>Autostart</translation>
    </message>
    <message>
        <source>デフォルトで&quot;送る&quot;のフォルダへショートカットを作成します。</source>
        <translation>By default the shortcut goes to &quot;Send To&quot; (Open With).</translation>
    </message>
    <message>
        <source>パラメーター</source>
        <translation>Parameters</translation>
    </message>
    <message>
        <source>作成</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>ショートカットを作成します。</source>
        <translation>Create the shortcut.</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>ショートカットを削除します。</source>
        <translation>Remove the shortcut.</translation>
    </message>
    <message>
        <source>備考</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>デフォルトではショートカットを&apos;送る&apos;に作成します。
作成ボタンが押せない状態の時は既に作成されています、その場合は削除ボタンでショートカットを削除できます。</source>
        <translation>By default the shortcut is made in &apos;Send To&apos;.
When Create is disabled the shortcut already exists; Remove deletes it.</translation>
    </message>
    <message>
        <source>ショートカットを作成できません: </source>
        <translation>Cannot create the shortcut: </translation>
    </message>
    <message>
        <source>パラメーターの引用符か \ が閉じていません</source>
        <translation>A quote or \ in the parameters is not closed</translation>
    </message>
    <message>
        <source>ショートカットを作成しました。</source>
        <translation>Shortcut created.</translation>
    </message>
    <message>
        <source>ファイルの削除に失敗しました。</source>
        <translation>Could not remove the file.</translation>
    </message>
    <message>
        <source>ショートカットを削除しました。</source>
        <translation>Shortcut removed.</translation>
    </message>
    <message>
        <source>問合せ・・・</source>
        <translation>Unsaved changes</translation>
    </message>
    <message>
        <source>変更が更新されていません
このまま終了しますか?</source>
        <translation>The changes have not been applied.
Close anyway?</translation>
    </message>
    <message>
        <source>ファイル マネージャーのメニューには追加できません: </source>
        <translation> Could not add it to the file manager menus: </translation>
    </message>
    <message>
        <source>ファイル マネージャーのメニューから削除できません: </source>
        <translation> Could not remove it from the file manager menus: </translation>
    </message>
</context>
<context>
    <name>kelvash::views::TDiffView</name>
    <message>
        <source>比較結果</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>比較ファイル名</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>比較元のファイル名</source>
        <translation>Name of the listed file</translation>
    </message>
    <message>
        <source>比較先のファイル名</source>
        <translation>Name of the compared file</translation>
    </message>
    <message>
        <source>比較元：</source>
        <translation>Listed:</translation>
    </message>
    <message>
        <source>比較先：</source>
        <translation>Compared:</translation>
    </message>
    <message>
        <source>比較元のファイルサイズ</source>
        <translation>Size of the listed file</translation>
    </message>
    <message>
        <source>比較先のファイルサイズ</source>
        <translation>Size of the compared file</translation>
    </message>
    <message>
        <source>比較元のファイルタイプ</source>
        <translation>Type of the listed file</translation>
    </message>
    <message>
        <source>比較先のファイルタイプ</source>
        <translation>Type of the compared file</translation>
    </message>
    <message>
        <source>ハッシュ比較</source>
        <translation>Hashes</translation>
    </message>
    <message>
        <source>比較元のハッシュ値</source>
        <translation>Hash of the listed file</translation>
    </message>
    <message>
        <source>比較先のハッシュ値</source>
        <translation>Hash of the compared file</translation>
    </message>
    <message>
        <source>※ラベルのないところはカーソルを重ねるとガイドが表示されます。</source>
        <translation>* Point at a field without a label to see what it shows.</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>貼り付けた値</source>
        <translation>Pasted value</translation>
    </message>
</context>
<context>
    <name>kelvash::views::TAllDigestsPart</name>
    <message>
        <source>すべてのハッシュ値</source>
        <translation>All digests</translation>
    </message>
    <message>
        <source>計算</source>
        <translation>Compute</translation>
    </message>
    <message>
        <source>コピー</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>%1 をコピー</source>
        <translation>Copy %1</translation>
    </message>
    <message>
        <source>中止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>読み込み中…</source>
        <translation>Reading…</translation>
    </message>
    <message>
        <source>中止しました</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>読み込み中… %1 / %2</source>
        <translation>Reading… %1 / %2</translation>
    </message>
    <message>
        <source>読み込み中… %1</source>
        <translation>Reading… %1</translation>
    </message>
</context>
<context>
    <name>kelvash::views::TVerdictLine</name>
    <message>
        <source>比較元のハッシュ値</source>
        <translation>Hash of the listed file</translation>
    </message>
    <message>
        <source>比較先のハッシュ値</source>
        <translation>Hash of the compared file</translation>
    </message>
</context>
<context>
    <name>kelvash::views::TViewForm</name>
    <message>
        <source>詳細</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>ファイル</source>
        <translation>File</translation>
    </message>
    <message>
        <source>ファイル名：</source>
        <translation>File name:</translation>
    </message>
    <message>
        <source>ファイルサイズ：</source>
        <translation>File size:</translation>
    </message>
    <message>
        <source>ファイル タイプ</source>
        <translation>File type</translation>
    </message>
    <message>
        <source>ハッシュ</source>
        <translation>Hash</translation>
    </message>
    <message>
        <source>閉じる</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>期待値 (%1): %2</source>
        <translation>Expected (%1): %2</translation>
    </message>
</context>
</TS>
