// The interop peer for the save files: .NET's own BinaryFormatter (Mono).
//
//   SaveInterop.exe write fresh|sample DIR   writes the six files
//   SaveInterop.exe dump DIR                 reads them back and prints every
//                                            value and the collections' state
//   SaveInterop.exe bench N                  times save and load of the
//                                            sample PlayerData in memory
//
// Numbers are printed as their IEEE 754 bits: Mono's own number text is not
// correctly rounded for every value.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class SaveInterop
{
    static readonly string[] Files = {
        "PlayerData", "LevelConfig", "TipsLevel", "LevelStarConfig",
        "SpecialLevelStarsConfig", "StrengthenLevelStarsConfig"
    };

    static int Main(string[] args)
    {
        try
        {
            if (args.Length == 3 && args[0] == "write") return Write(args[1], args[2]);
            if (args.Length == 2 && args[0] == "dump") { Console.Out.Write(Dump(args[1])); return 0; }
            if (args.Length == 2 && args[0] == "bench") return Bench(int.Parse(args[1]));
            Console.Error.WriteLine("usage: SaveInterop.exe write fresh|sample DIR | dump DIR | bench N");
            return 2;
        }
        catch (Exception e)
        {
            Console.Error.WriteLine(e.GetType().Name + ": " + e.Message);
            return 1;
        }
    }

    // ---- The data --------------------------------------------------------

    static PlayerData SamplePlayer()
    {
        var p = new PlayerData();
        p.UserId = -2000000123;
        p.adid = "3f2a9c1e-\u73a9\u5bb6-ad";
        p.isOrganic = false;
        p.chanel = "Organic \U0001F3AE \u043a\u0430\u043d\u0430\u043b";
        p.UserName = p.adid;  // the game copies the advertising id into both
        p.Password = p.adid;
        p.NickName = "\u00dcn\u00efc\u00f8d\u00e9";
        p.setUpTime = 1700000000L;
        p.isFirstLogin = false;
        p.isFirstLoading = false;
        p.TipsNum = 12.5;
        p.curLanguage = 7;
        p.day_end = long.MaxValue;
        p.day_end_last = long.MinValue;
        p.week_end = 9007199254740993L;  // 2^53 + 1: not a double
        p.week_end_last = -1;
        p.musicVolum = 0.3f;
        p.soundVolum = -0.0f;
        p.UnlockHightestLevel = 101;
        p.EnterHightestLevel = 0.1;
        p.PassHighestLevel = -0.0;
        p.isVip = true;
        p.isAppReviewed = true;
        p.Gender = 2;
        p.isVibrate = false;
        p.ver = "7";
        p.IsFirstIntoFindItems = false;
        p.UnlockFindItems = true;
        p.UnlockHightestFindItemsLevel = 1e15;
        p.EnterHightestFindItemsLevel = double.Epsilon;
        p.IsGotGrandPrize = true;
        p.GrandPrizeEndTime = 1767225599L;
        p.GrandPrizePassStage = 29;
        p.ShowAdsTotalTimes = BitConverter.Int64BitsToDouble(0x5b021c7bb6043800L);
        p.SuccessiveNoAdsStages = 3;
        p.IsFinishGuide = true;
        p.GuideStep = 4;
        for (int i = 1; i <= 5; i++) p.UnlockHightestSpecialLevels.Add(1000 + i);
        p.UnlockHightestStrengthenLevels.Add(2001);
        p.UnlockHightestStrengthenLevels.Add(2002);
        p.UnlockHightestStrengthenLevels.Add(2003);
        p.UnlockHightestStrengthenLevels.Clear();  // leaves stale slots behind
        p.UnlockHightestStrengthenLevels.Add(2009);
        return p;
    }

    static int Write(string kind, string dir)
    {
        bool sample = kind == "sample";
        if (!sample && kind != "fresh") throw new ArgumentException("write fresh|sample");
        var player = sample ? SamplePlayer() : new PlayerData();
        var tips = new List<double>();
        var levels = new Dictionary<double, double>();
        var stars = new Dictionary<double, int>();
        var special = new Dictionary<double, int>();
        var strengthen = new Dictionary<double, int>();
        if (sample)
        {
            foreach (double v in new[] { 3, 1, 2.25, 1e15, -7 }) tips.Add(v);
            for (int i = 1; i <= 20; i++) levels.Add(i, 100 + i * 0.5);
            levels.Remove(5);
            levels.Remove(7);
            levels.Add(21, -0.0);        // reuses the slot of 7
            levels.Add(22, double.NaN);  // reuses the slot of 5
            stars.Add(1, 3);
            stars.Add(2, 2);
            stars.Add(3, 1);
            stars.Remove(2);
            stars.Add(4, 3);
            stars[1] = 2;
            special.Add(1001, 3);
            special.Add(1002, 1);
            strengthen.Add(1, 1);
            strengthen.Remove(1);  // emptied, but it has buckets now
        }
        Save(Path.Combine(dir, "PlayerData.txt"), player);
        Save(Path.Combine(dir, "LevelConfig.txt"), levels);
        Save(Path.Combine(dir, "TipsLevel.txt"), tips);
        Save(Path.Combine(dir, "LevelStarConfig.txt"), stars);
        Save(Path.Combine(dir, "SpecialLevelStarsConfig.txt"), special);
        Save(Path.Combine(dir, "StrengthenLevelStarsConfig.txt"), strengthen);
        return 0;
    }

    static void Save(string path, object o)
    {
        using (var s = File.Create(path)) new BinaryFormatter().Serialize(s, o);
    }

    static T Load<T>(string path)
    {
        using (var s = File.OpenRead(path)) return (T)new BinaryFormatter().Deserialize(s);
    }

    // ---- Dump ------------------------------------------------------------

    static object Private(object o, string name)
    {
        return o.GetType().GetField(name, BindingFlags.NonPublic | BindingFlags.Instance).GetValue(o);
    }

    static string Bits(double d) { return "0x" + BitConverter.DoubleToInt64Bits(d).ToString("x16"); }
    static string Bits(float f) { return "0x" + BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8"); }

    static string Text(string s)
    {
        if (s == null) return "null";
        var b = new StringBuilder("\"");
        foreach (char c in s)
        {
            if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') b.Append(c);
            else b.Append("\\u").Append(((int)c).ToString("x4"));
        }
        return b.Append('"').ToString();
    }

    static string ListState(List<double> l)
    {
        if (l == null) return "null";
        var items = (double[])Private(l, "_items");
        var b = new StringBuilder();
        b.Append("count=").Append(l.Count).Append(" capacity=").Append(l.Capacity)
         .Append(" version=").Append(Private(l, "_version")).Append(" store=[");
        for (int i = 0; i < items.Length; i++) b.Append(i == 0 ? "" : " ").Append(Bits(items[i]));
        return b.Append(']').ToString();
    }

    static string MapState<V>(Dictionary<double, V> d, Func<V, string> value)
    {
        var buckets = (int[])Private(d, "_buckets");
        var b = new StringBuilder();
        b.Append("count=").Append(d.Count).Append(" version=").Append(Private(d, "_version"))
         .Append(" hashsize=").Append(buckets == null ? 0 : buckets.Length).Append(" entries=[");
        bool first = true;
        foreach (var kv in d)
        {
            b.Append(first ? "" : " ").Append(Bits(kv.Key)).Append(':').Append(value(kv.Value));
            first = false;
        }
        return b.Append(']').ToString();
    }

    static string Dump(string dir)
    {
        var b = new StringBuilder();
        foreach (string name in Files)
        {
            string path = Path.Combine(dir, name + ".txt");
            b.Append("== ").Append(name).Append('\n');
            if (!File.Exists(path)) { b.Append("missing\n"); continue; }
            switch (name)
            {
                case "PlayerData":
                    var p = Load<PlayerData>(path);
                    foreach (FieldInfo f in typeof(PlayerData).GetFields())
                    {
                        object v = f.GetValue(p);
                        string text;
                        if (v is double) text = Bits((double)v);
                        else if (v is float) text = Bits((float)v);
                        else if (v is bool) text = (bool)v ? "true" : "false";
                        else if (v is string || v == null && f.FieldType == typeof(string)) text = Text((string)v);
                        else if (f.FieldType == typeof(List<double>)) text = ListState((List<double>)v);
                        else text = v.ToString();
                        b.Append(f.Name).Append('=').Append(text).Append('\n');
                    }
                    break;
                case "TipsLevel":
                    b.Append(ListState(Load<List<double>>(path))).Append('\n');
                    break;
                case "LevelConfig":
                    b.Append(MapState(Load<Dictionary<double, double>>(path), v => Bits(v))).Append('\n');
                    break;
                default:
                    b.Append(MapState(Load<Dictionary<double, int>>(path), v => v.ToString())).Append('\n');
                    break;
            }
        }
        return b.ToString();
    }

    // ---- Benchmark -------------------------------------------------------

    static int Bench(int n)
    {
        var p = SamplePlayer();
        var f = new BinaryFormatter();
        var stream = new MemoryStream();
        byte[] bytes = null;
        for (int round = 0; round < 2; round++)  // the first round warms up the JIT
        {
            var watch = Stopwatch.StartNew();
            for (int i = 0; i < n; i++)
            {
                stream.SetLength(0);
                f.Serialize(stream, p);
            }
            double save = watch.Elapsed.TotalMilliseconds * 1000.0 / n;
            bytes = stream.ToArray();
            watch = Stopwatch.StartNew();
            for (int i = 0; i < n; i++) f.Deserialize(new MemoryStream(bytes, false));
            double load = watch.Elapsed.TotalMilliseconds * 1000.0 / n;
            if (round == 1)
                Console.WriteLine("bytes={0} save_us={1:F2} load_us={2:F2}", bytes.Length, save, load);
        }
        return 0;
    }
}
