<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja">
<context>
    <name>CalendarScene</name>
    <message>
        <source>Play calendar</source>
        <translation>プレイカレンダー</translation>
    </message>
    <message>
        <source>Sun</source>
        <translation>日</translation>
    </message>
    <message>
        <source>Mon</source>
        <translation>月</translation>
    </message>
    <message>
        <source>Tue</source>
        <translation>火</translation>
    </message>
    <message>
        <source>Wed</source>
        <translation>水</translation>
    </message>
    <message>
        <source>Thu</source>
        <translation>木</translation>
    </message>
    <message>
        <source>Fri</source>
        <translation>金</translation>
    </message>
    <message>
        <source>Sat</source>
        <translation>土</translation>
    </message>
    <message>
        <source>Played</source>
        <translation>プレイした日</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今日</translation>
    </message>
    <message>
        <source>Under 15 min</source>
        <translation>15分未満</translation>
    </message>
    <message>
        <source>15 min or more</source>
        <translation>15分以上</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>もどる</translation>
    </message>
</context>
<context>
    <name>ChallengeFormatScene</name>
    <message>
        <source>Challenge</source>
        <translation>チャレンジ</translation>
    </message>
    <message>
        <source>Choose a format</source>
        <translation>形式を選んでください</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>音</translation>
    </message>
    <message>
        <source>SE/BGM is turned off.
Please turn on Settings-&gt; SE/BGM.</source>
        <translation>SE/BGMがOFFになっています。
Setting-&gt;SE/BGMをONにしてください。</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>ChallengeLevelsScene</name>
    <message>
        <source>Levels</source>
        <translation>レベル選択</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>形式</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>問題数</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>スピード</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>スタート</translation>
    </message>
    <message>
        <source>Level%1</source>
        <translation>Level%1</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message>
        <source>OK Line %1 Over</source>
        <translation>OK Line %1 Over</translation>
    </message>
    <message>
        <source>Clear Level %1 to open Level %2</source>
        <translation>レベル%1をクリアするとレベル%2が遊べます</translation>
    </message>
</context>
<context>
    <name>GraphScene</name>
    <message>
        <source>Average</source>
        <translation>平均</translation>
    </message>
    <message>
        <source>Best</source>
        <translation>最高</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>正答率</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>正解数</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>1週間</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>1か月</translation>
    </message>
    <message>
        <source>3 months</source>
        <translation>3か月</translation>
    </message>
    <message>
        <source>Score graph</source>
        <translation>スコアグラフ</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>もどる</translation>
    </message>
    <message>
        <source>Training period(day ago)</source>
        <translation>トレーニング期間(日前)</translation>
    </message>
    <message>
        <source>Training period(week ago)</source>
        <translation>トレーニング期間(週前)</translation>
    </message>
    <message>
        <source>Training period(month ago)</source>
        <translation>トレーニング期間(か月前)</translation>
    </message>
    <message>
        <source>Today</source>
        <translation>今日</translation>
    </message>
    <message>
        <source>N = %1&#x3000;Q:%2&#x3000;Speed:%3&#x3000;Mode:%4</source>
        <translation>N = %1&#x3000;Q:%2&#x3000;Speed:%3&#x3000;Mode:%4</translation>
    </message>
</context>
<context>
    <name>Layout</name>
    <message>
        <source>46</source>
        <comment>font size of a short notice on a card</comment>
        <translation>42</translation>
    </message>
    <message>
        <source>40</source>
        <comment>font size of the daily challenge gate&apos;s question</comment>
        <translation>42</translation>
    </message>
</context>
<context>
    <name>PlayScene</name>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>音</translation>
    </message>
    <message>
        <source>Both</source>
        <translation>両方</translation>
    </message>
    <message>
        <source>Neither</source>
        <translation>どちらも違う</translation>
    </message>
    <message>
        <source>Paused</source>
        <translation>一時停止中</translation>
    </message>
    <message>
        <source>Quit this play?
A play you quit is not recorded.</source>
        <translation>このプレイをやめますか？
やめたプレイは記録されません。</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>続ける</translation>
    </message>
    <message>
        <source>Quit</source>
        <translation>やめる</translation>
    </message>
    <message>
        <source>%1-back
%2 · %3</source>
        <translation>%1バック
%2・%3</translation>
    </message>
    <message>
        <source>Which matches the tile %1 back?</source>
        <translation>%1回前と同じものを選んでください</translation>
    </message>
    <message>
        <source>Start!</source>
        <translation>スタート！</translation>
    </message>
    <message>
        <source>%1Combo!</source>
        <translation>%1Combo!</translation>
    </message>
</context>
<context>
    <name>RankingScene</name>
    <message>
        <source>Percent</source>
        <translation>正答率</translation>
    </message>
    <message>
        <source>Count</source>
        <translation>正解数</translation>
    </message>
    <message>
        <source>Combo</source>
        <translation>コンボ</translation>
    </message>
    <message>
        <source>Ranking</source>
        <translation>ランキング</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>順位</translation>
    </message>
    <message>
        <source>Score</source>
        <translation>スコア</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>プレイ日</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>もどる</translation>
    </message>
    <message>
        <source>No plays with this setting yet</source>
        <translation>この設定のプレイはまだありません</translation>
    </message>
</context>
<context>
    <name>RecordNotice</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2 </translation>
    </message>
    <message>
        <source>The file</source>
        <translation>ファイル</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>サウンドについて</translation>
    </message>
    <message>
        <source>Your records</source>
        <translation>記録について</translation>
    </message>
    <message>
        <source>Your records could not be read. %1 may be damaged; the game keeps it untouched. Plays are not saved until it is fixed or removed.</source>
        <translation>記録を読み込めませんでした。%1が壊れている可能性があります。ゲームはこのファイルを変更しません。修復するか取り除くまで、プレイは保存されません。</translation>
    </message>
    <message>
        <source>A record file</source>
        <translation>記録ファイル</translation>
    </message>
    <message>
        <source>Your records could not be saved. %1 cannot be written: it or its folder is read-only, or the disk is full. Allow writing or free some space; until then plays are not saved.</source>
        <translation>記録を保存できませんでした。%1に書き込めません（ファイルかフォルダが読み取り専用か、ディスクがいっぱいです）。書き込みを許可するか空き容量を作ってください。それまでプレイは保存されません。</translation>
    </message>
    <message>
        <source>Your records are in use by another program. %1 is locked, so this step was skipped and nothing was changed. Close the other program (or the game&apos;s other window) and try again.</source>
        <translation>記録が別のプログラムで使われています。%1がロックされているため、この操作は行わず、何も変更していません。別のプログラム（またはゲームの別のウィンドウ）を閉じてから、もう一度お試しください。</translation>
    </message>
    <message>
        <source>%1 cannot be used, so no records can be read or saved. Make sure it is a folder you can write to, with free space, then start the game again.</source>
        <translation>%1を使えないため、記録の読み込みも保存もできません。書き込みができて空き容量のあるフォルダか確かめてから、ゲームを起動し直してください。</translation>
    </message>
    <message>
        <source>The data folder</source>
        <translation>データフォルダ</translation>
    </message>
    <message>
        <source>%1 could not be written. Choose another place or free some space, then export again. Your records are unchanged.</source>
        <translation>%1に書き込めませんでした。別の場所を選ぶか空き容量を作ってから、もう一度書き出してください。記録は変わっていません。</translation>
    </message>
    <message>
        <source>The export file</source>
        <translation>書き出し先のファイル</translation>
    </message>
    <message>
        <source>No sound output could be found, so the game plays on without sound. Connect speakers or headphones, or start the sound server: the next sound then plays, without restarting the game.</source>
        <translation>音を出せる出力がありません。ゲームは音なしで続きます。スピーカーかヘッドホンをつなぐか、サウンドサーバーを起動すると、次の音から出ます（ゲームの再起動は要りません）。</translation>
    </message>
    <message>
        <source>%1 stored play holds values no play can produce (a day that does not exist, a negative time, a percentage outside 0 to 100), so this screen leaves it out. %2 and the export still hold it; nothing was changed.</source>
        <translation>%2の%1回のプレイには、プレイでは記録されない値（ない日、0未満の時間、0から100でない正答率など）があるため、ここには表示していません。ファイルと書き出しには入ったままで、何も変更していません。</translation>
    </message>
    <message>
        <source>%1 stored plays hold values no play can produce (a day that does not exist, a negative time, a percentage outside 0 to 100), so this screen leaves them out. %2 and the export still hold them; nothing was changed.</source>
        <translation>%2の%1回のプレイには、プレイでは記録されない値（ない日、0未満の時間、0から100でない正答率など）があるため、ここには表示していません。ファイルと書き出しには入ったままで、何も変更していません。</translation>
    </message>
    <message>
        <source>Your settings could not be saved. %1 cannot be replaced by the game: it is not a plain file, is larger than 4 MiB, or it or its folder is read-only. Switches, the streak and the last settings last only until the game ends. Move the file away or allow writing.</source>
        <translation>設定を保存できませんでした。%1にゲームが書き込めません（ファイルでない、4 MiB より大きい、またはファイルかフォルダが読み取り専用です）。スイッチ、連続日数、前回の設定はゲームを閉じるまでしか保たれません。ファイルを別の場所に動かすか、書き込みを許可してください。</translation>
    </message>
    <message>
        <source>The game ended while a play was being saved. The play had been stored; its streak day and settings were saved now.</source>
        <translation>前回、プレイの保存中にゲームが閉じられました。保存されていたプレイに合わせて、連続日数と前回の設定を今回の起動で保存しました。</translation>
    </message>
    <message>
        <source>The game ended while all records were being deleted. The deletion was finished now.</source>
        <translation>前回、すべての記録の削除中にゲームが閉じられました。削除を今回の起動ですべて行いました。</translation>
    </message>
</context>
<context>
    <name>ResultScene</name>
    <message>
        <source>Result</source>
        <translation>リザルト</translation>
    </message>
    <message>
        <source>Play time</source>
        <translation>プレイ時間</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>音</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>位置</translation>
    </message>
    <message>
        <source>Best combo</source>
        <translation>最大コンボ</translation>
    </message>
    <message>
        <source>OK line</source>
        <translation>クリアライン</translation>
    </message>
    <message>
        <source>Next</source>
        <translation>次へ</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Unlocked for training</source>
        <translation>トレーニングに追加されました</translation>
    </message>
    <message>
        <source>Achieved all levels of number mode!

You should already feel that your concentration and memory have improved!

Thank you for playing!

Best wishes for your further success!</source>
        <translation>数字モード・全ステージクリア！

既に集中力・記憶力アップを実感しているはず！

ここまでプレイしていただき感激です！

あなたの更なる成功を心よりお祈りしています！</translation>
    </message>
    <message>
        <source>Achieved all levels of sound mode!

You should already feel that your concentration and memory have improved!

Thank you for playing!

Best wishes for your further success!</source>
        <translation>音モード・全ステージクリア！

既に集中力・記憶力アップを実感しているはず！

ここまでプレイしていただき感激です！

あなたの更なる成功を心よりお祈りしています！</translation>
    </message>
    <message>
        <source>Training</source>
        <translation>トレーニング</translation>
    </message>
    <message>
        <source>Challenge Level %1</source>
        <translation>チャレンジ レベル %1</translation>
    </message>
    <message>
        <source>%1  ·  %2  ·  N = %3  ·  %4</source>
        <translation>%1  ·  %2  ·  N = %3  ·  %4</translation>
    </message>
    <message>
        <source>This play could not be saved</source>
        <translation>このプレイは保存できませんでした</translation>
    </message>
    <message>
        <source>%1Combo</source>
        <translation>%1Combo</translation>
    </message>
</context>
<context>
    <name>RetryMenuScene</name>
    <message>
        <source>Well done</source>
        <translation>おつかれさまでした</translation>
    </message>
    <message>
        <source>Today Play Time </source>
        <translation>Today Play Time </translation>
    </message>
    <message>
        <source>Play again</source>
        <translation>もう一度プレイ</translation>
    </message>
    <message>
        <source>Change settings</source>
        <translation>設定を変えてプレイ</translation>
    </message>
    <message>
        <source>Title</source>
        <translation>タイトルへ</translation>
    </message>
    <message>
        <source>0秒</source>
        <translation>0秒</translation>
    </message>
</context>
<context>
    <name>Session</name>
    <message>
        <source>Number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>音</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高速</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低速</translation>
    </message>
</context>
<context>
    <name>SettingsScene</name>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>サウンド</translation>
    </message>
    <message>
        <source>Effects and sound questions (off: no sound mode)</source>
        <translation>効果音と音の出題（オフでは音モード不可）</translation>
    </message>
    <message>
        <source>Combo popup</source>
        <translation>コンボ表示</translation>
    </message>
    <message>
        <source>Show runs of correct answers while playing</source>
        <translation>プレイ中に連続正解数を表示</translation>
    </message>
    <message>
        <source>OK counter</source>
        <translation>正解数表示</translation>
    </message>
    <message>
        <source>Show the correct answers while playing</source>
        <translation>プレイ中に正解数を表示</translation>
    </message>
    <message>
        <source>Question counter</source>
        <translation>問題数表示</translation>
    </message>
    <message>
        <source>Show the question number while playing</source>
        <translation>プレイ中に何問目かを表示</translation>
    </message>
    <message>
        <source>Records</source>
        <translation>記録</translation>
    </message>
    <message>
        <source>Delete all records</source>
        <translation>全ての記録を削除</translation>
    </message>
    <message>
        <source>Delete all records?</source>
        <translation>全ての記録を削除しますか？</translation>
    </message>
    <message>
        <source>Your play history, cleared levels and unlocked N values go back to the start. This cannot be undone.</source>
        <translation>プレイ履歴、クリアしたレベル、解放したNが初期状態に戻ります。元に戻せません。</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>削除する</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>All records were deleted</source>
        <translation>全ての記録を削除しました</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>TitleScene</name>
    <message>
        <source>Training</source>
        <translation>トレーニング</translation>
    </message>
    <message>
        <source>Challenge</source>
        <translation>チャレンジ</translation>
    </message>
    <message>
        <source>Totals</source>
        <translation>累計</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>設定</translation>
    </message>
    <message>
        <source>One challenge a day is free</source>
        <translation>1日1回、チャレンジは広告なしで遊べます</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Watch</source>
        <translation>視聴する</translation>
    </message>
    <message>
        <source>Training mode
(no ads)</source>
        <translation>トレーニングモード
(広告なし)</translation>
    </message>
    <message>
        <source>Suitable for setting difficulty and repetitive training. 

 You can increase the number of N that can be specified by passing the challenge mode 

 (up to N = 10)</source>
        <translation>難易度を設定し、繰り返し訓練するのに適しています。

チャレンジモードをクリアすることによって
指定できるNの数を増やすことができます

(最大N=10まで)</translation>
    </message>
    <message>
        <source>Challenge mode
(Some ads are included)</source>
        <translation>チャレンジモード
(一部広告あり)</translation>
    </message>
    <message>
        <source>It is a mode to play a fixed difficulty level. Ideal for testing your skills.

As you progress, the number of N available in training mode will be released
(up to N = 10)

If you play more than once a day, you need to watch the ads video</source>
        <translation>決められた難易度をクリアしていくモードです。腕試しに最適です。

進めていくとトレーニングモードで利用できるNの数が解放されます
(N=10まで)

1日2回以上プレイする場合は動画視聴が必要です</translation>
    </message>
    <message>
        <source>Challenge mode is limited to once a day.
You can re - challenge by watching video ads.Do you want to watch it?

!! Sound is produced even if SE / BGM is turned off</source>
        <translation>チャレンジモードは１日１回までです。
動画広告視聴で再チャレンジできます。視聴しますか？

※SE・BGMをOFFにしても音がでます</translation>
    </message>
    <message>
        <source>%1 days in continue!</source>
        <translation>%1 days in continue!</translation>
    </message>
    <message>
        <source>Today Play Time     </source>
        <translation>Today Play Time     </translation>
    </message>
    <message>
        <source>Total Play Time       </source>
        <translation>Total Play Time       </translation>
    </message>
    <message>
        <source>Average Play Time  </source>
        <translation>Average Play Time  </translation>
    </message>
    <message>
        <source>Training mode</source>
        <translation>トレーニングモード</translation>
    </message>
    <message>
        <source>Challenge mode</source>
        <translation>チャレンジモード</translation>
    </message>
    <message>
        <source>It is a mode to play a fixed difficulty level. Ideal for testing your skills.

As you progress, the number of N available in training mode will be released
(up to N = 10)</source>
        <translation>決められた難易度をクリアしていくモードです。腕試しに最適です。

進めていくとトレーニングモードで利用できるNの数が解放されます
(N=10まで)</translation>
    </message>
</context>
<context>
    <name>TotalsScene</name>
    <message>
        <source>Totals</source>
        <translation>累計</translation>
    </message>
    <message>
        <source>Total play time</source>
        <translation>累計プレイ時間</translation>
    </message>
    <message>
        <source>Questions answered</source>
        <translation>累計問題数</translation>
    </message>
    <message>
        <source>Plays</source>
        <translation>プレイ回数</translation>
    </message>
    <message>
        <source>Average per day played</source>
        <translation>プレイした日の1日平均</translation>
    </message>
    <message>
        <source>Ranking</source>
        <translation>ランキング</translation>
    </message>
    <message>
        <source>Score graph</source>
        <translation>スコアグラフ</translation>
    </message>
    <message>
        <source>Play calendar</source>
        <translation>プレイカレンダー</translation>
    </message>
    <message>
        <source>Export play history (CSV)</source>
        <translation>プレイ履歴をCSVに書き出す</translation>
    </message>
    <message>
        <source>Export play history</source>
        <translation>プレイ履歴の書き出し</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>%1 Quiz</source>
        <translation>%1 Quiz</translation>
    </message>
    <message>
        <source>%1 Play</source>
        <translation>%1 Play</translation>
    </message>
    <message>
        <source>Replace the file?</source>
        <translation>ファイルを置き換えますか？</translation>
    </message>
    <message>
        <source>Saved</source>
        <translation>保存しました</translation>
    </message>
    <message>
        <source>Not saved</source>
        <translation>保存できませんでした</translation>
    </message>
    <message>
        <source>File name</source>
        <translation>ファイル名</translation>
    </message>
    <message>
        <source>Folder</source>
        <translation>フォルダ</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>キャンセル</translation>
    </message>
    <message>
        <source>Replace</source>
        <translation>置き換える</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>%1 is there already. Replacing it writes the play history over what it holds.</source>
        <translation>%1 はすでにあります。置き換えると、その中身はプレイ履歴で上書きされます。</translation>
    </message>
    <message>
        <source>The play history (1 play) was written to %1.</source>
        <translation>%1 にプレイ履歴（1件）を書き出しました。</translation>
    </message>
    <message>
        <source>The play history (%1 plays) was written to %2.</source>
        <translation>%2 にプレイ履歴（%1件）を書き出しました。</translation>
    </message>
    <message>
        <source>%1 could not be written (%2). Nothing was saved. Choose another folder or name and save again.</source>
        <translation>%1 に書き込めませんでした（%2）。何も保存されていません。別のフォルダか名前を選んで、もう一度保存してください。</translation>
    </message>
</context>
<context>
    <name>TrainingSetupScene</name>
    <message>
        <source>Play settings</source>
        <translation>プレイ設定</translation>
    </message>
    <message>
        <source>Format</source>
        <translation>形式</translation>
    </message>
    <message>
        <source>Number</source>
        <translation>数字</translation>
    </message>
    <message>
        <source>Sound</source>
        <translation>音</translation>
    </message>
    <message>
        <source>Questions</source>
        <translation>問題数</translation>
    </message>
    <message>
        <source>1 to 300 questions</source>
        <translation>1〜300問</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>スピード</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高速</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>標準</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低速</translation>
    </message>
    <message>
        <source>Show</source>
        <translation>表示する</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>スタート</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>閉じる</translation>
    </message>
    <message>
        <source>How to release the next N?</source>
        <translation>次のNを解放させるには？</translation>
    </message>
    <message>
        <source>Passing Challenge Mode unlocks the N available in Training Mode.

The next higher N is released for each Level 2.
(For example, if you clear Challenge Mode Level 2, N = 2 will be released.)

It exists up to Level 20 and can be released up to N = 10.</source>
        <translation>チャレンジモードをクリアすることで、トレーニングモードで使用できるNが解放されます。

Level2ごとに1つ上のNが解放されます。
(例えば、チャレンジモードLevel2をクリアするとN=2が解放されます)

Level20まで存在し、最大N＝10まで解放することができます。</translation>
    </message>
    <message>
        <source>Please enter a value from 1 to 300 for the number of questions.</source>
        <translation>問題数は１から300までの値を入力してください。</translation>
    </message>
    <message>
        <source>SE/BGM is turned off. Please turn on Settings-&gt; SE/BGM.</source>
        <translation>SE/BGMがOFFになっています。Setting-&gt;SE/BGMをONにしてください。</translation>
    </message>
</context>
</TS>
