// The two libraries of the CAT 52 files over the simulated fiscal printer: the memory reading
// takes the printer's identity, tables, reductions and detail tape (the lines it printed) into the
// memory file; the day's file is built from that file alone, in the Ato COTEPE 17/04 records.
#include "printers/cat52_ecf.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/documentos.h"
#include "common/texto.h"
#include "common/valores.h"
#include "printers/configuracao_ecf.h"
#include "printers/simulador/ecf_simulado.h"
#include "printers/simulador/memorias_simuladas.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace cat52simulada {

QString txt(const QString& s, int w) { return s.left(w).leftJustified(w); }
QString num(int64_t n, int w) { return IntToStrZeros(w, n < 0 ? -n : n).right(w); }
int64_t cent(Valor v) { return v.bruto() / 100; }
// A money text of the simulated memory back to a value: thousands dots and a plus sign dropped.
Valor valorImpresso(QString t) {
    t = t.trimmed();
    t.remove('.').remove('+');
    return TextoToValor4Dec(t);
}

}  // namespace cat52simulada

int GraveMemoriasSimuladas(ECFSimulado& ecf, const QString& arquivo) {
    using namespace cat52simulada;
    {
        const EstadoECFSimulado& e = ecf.dados();
        QStringList l{"SERIE=" + e.NumeroSerie, "CNPJ=" + e.CNPJ, "IE=" + e.IE, "MARCA=" + e.Marca, "MODELO=" + e.Modelo,
                      "FIRMWARE=" + e.Firmware, "SWB=" + e.DataHoraSoftwareBasico, "USUARIO=" + QString::number(e.Substituicoes),
                      "CRO=" + QString::number(e.CRO), "GT=" + QString::number(cent(e.GrandeTotal))};
        for (const AliquotaECFSimulada& a : e.Aliquotas) l << QStringLiteral("ALIQ=%1|%2").arg(a.iss ? 1 : 0).arg(cent(a.taxa));
        for (const TotalizadorECFSimulado& f : e.FormasPagamento) l << "FORMA=" + f.nome;
        for (const ReducaoMFSimulada& z : e.MemoriaFiscal)
            l << QStringLiteral("Z=%1|%2|%3|%4|%5|%6")
                     .arg(z.crz)
                     .arg(z.coo)
                     .arg(z.movimento.toString("yyyyMMdd"), z.data.toString("yyyyMMdd"))
                     .arg(cent(z.grandeTotal))
                     .arg(cent(z.vendaBruta));
        QFile j(caminho(ecf.pasta(), "JORNAL.TXT"));
        if (j.open(QIODevice::ReadOnly))
            for (const QByteArray& bruta : j.readAll().split('\n')) {
                QString linha = Codec::deWin1252(bruta);
                if (linha.endsWith('\r')) linha.chop(1);
                if (linha.startsWith(QLatin1String("IMP "))) l << linha;
            }
        return SaveFileFromStringList(arquivo, l) ? int(l.size()) : 0;
    }
}

namespace cat52simulada {

class LeituraSimulada final : public BibliotecaLeituraMemorias {
public:
    int DLLReadDefineBaudRate(int) override { return 1; }
    int DLLReadLeMemorias(const QString& porta, const QString& arquivo, const QString& serie, int opcao) override {
        ECFSimulado ecf(PastaECFSimulado());
        status_ = StatusLeituraMemorias();
        const FalhaComandoECF f = ecf.receba(QStringLiteral("DLLReadLeMemorias %1|%2|%3|%4").arg(porta, arquivo, serie).arg(opcao));
        excecao_ = ecf.falhas().excecao;
        const int linhas = f == FalhaComandoECF::Nenhuma && serie.trimmed() == ecf.dados().NumeroSerie
                               ? GraveMemoriasSimuladas(ecf, arquivo)
                               : 0;
        if (linhas == 0) {
            // Nothing read: the work never moves on.
            status_.total = 1;
            diga("Erro de comunicacao com o ECF");
            return 0;
        }
        status_.total = status_.feito = linhas;
        diga("Leitura das memorias do ECF concluida");
        return 1;
    }
    int DLLReadStatus(StatusLeituraMemorias& status) override {
        if (excecao_) throw std::runtime_error("LEITURA: falha da biblioteca");
        status = status_;
        return 1;
    }

private:
    void diga(const char* texto) { std::strncpy(status_.mensagem, texto, sizeof status_.mensagem - 1); }
    StatusLeituraMemorias status_;
    bool excecao_ = false;
};

// A document of the detail tape: its date, time, COO, title and printed lines.
struct Documento {
    QDate data;
    QString hora;
    int coo = 0;
    QString titulo;
    QStringList linhas;
};

struct Memoria {
    QMap<QString, QString> chaves;
    QList<std::pair<bool, int64_t>> aliquotas;
    QStringList formas;
    QList<QStringList> reducoes;
    QList<Documento> documentos;
};

bool leiaMemoria(const QString& arquivo, Memoria& m) {
    QStringList l;
    if (!CarregueArquivoTexto(arquivo, l)) return false;
    static const QRegularExpression cabecalho(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4}) (\\d\\d):(\\d\\d):(\\d\\d)\\s+COO:(\\d{6})$"));
    for (int i = 0; i < l.size(); ++i) {
        const QString& s = l[i];
        if (s.startsWith(QLatin1String("IMP "))) {
            const QString p = s.mid(4);
            if (p.startsWith(QLatin1String("CNPJ:")) && i + 2 < l.size()) {
                const QRegularExpressionMatch c = cabecalho.match(l[i + 1].mid(4));
                if (c.hasMatch()) {
                    Documento d;
                    d.data = QDate::fromString(c.captured(1), "dd/MM/yyyy");
                    d.hora = c.captured(2) + c.captured(3) + c.captured(4);
                    d.coo = c.captured(5).toInt();
                    d.titulo = l[i + 2].mid(4).trimmed();
                    m.documentos << d;
                    i += 2;
                    continue;
                }
            }
            if (!m.documentos.isEmpty()) m.documentos.last().linhas << p;
            continue;
        }
        const QString chave = s.section('=', 0, 0), valor = s.section('=', 1);
        if (chave == "ALIQ") m.aliquotas << std::pair{valor.section('|', 0, 0) == "1", valor.section('|', 1).toLongLong()};
        else if (chave == "FORMA") m.formas << valor;
        else if (chave == "Z") m.reducoes << valor.split('|');
        else m.chaves[chave] = valor;
    }
    return m.chaves.contains("SERIE");
}

// The totalizer code of a rate index ("01") or of a fixed totalizer.
QString totalizador(const Memoria& m, const QString& aliquota) {
    if (aliquota == "FF") return QStringLiteral("F1");
    if (aliquota == "II") return QStringLiteral("I1");
    if (aliquota == "NN") return QStringLiteral("N1");
    const int i = aliquota.toInt() - 1;
    if (i < 0 || i >= m.aliquotas.size()) return QString();
    return num(i + 1, 2) + (m.aliquotas[i].first ? 'S' : 'T') + num(m.aliquotas[i].second, 4);
}

}  // namespace cat52simulada

int GereArquivoAto17Simulado(const QString& memoria, const QString& destino, const QString& inicial,
                             const QString& final_) {
    using namespace cat52simulada;
    {
        Memoria m;
        const QDate de = QDate::fromString(inicial, "yyyyMMdd"), ate = QDate::fromString(final_, "yyyyMMdd");
        if (!de.isValid() || !ate.isValid() || ate < de || !leiaMemoria(memoria, m)) return 0;
        const QString serie = txt(m.chaves["SERIE"], 20), mf = QStringLiteral(" ");
        const QString modelo = txt(m.chaves["MODELO"], 20), usuario = num(m.chaves["USUARIO"].toInt(), 2);
        const QString ident = serie + mf + modelo + usuario;
        const QString swb = ReturnSoDigitos(m.chaves["SWB"]);
        QStringList r;
        QList<QStringList> zs;
        for (const QStringList& z : m.reducoes) {
            const QDate mov = QDate::fromString(z.value(2), "yyyyMMdd");
            if (mov >= de && mov <= ate) zs << z;
        }
        QList<Documento> docs;
        for (const Documento& d : m.documentos)
            if (d.data >= de && d.data <= ate) docs << d;
        const int crzIni = zs.isEmpty() ? 0 : zs.first().value(0).toInt(), crzFim = zs.isEmpty() ? 0 : zs.last().value(0).toInt();
        r << "E00" + serie + mf + usuario + txt("ECF-IF", 7) + txt(m.chaves["MARCA"], 20) + modelo +
                 num(docs.isEmpty() ? 0 : docs.last().coo, 6) + num(1, 2) + num(0, 14) + num(0, 14) + num(0, 14) +
                 txt("PDV", 40) + txt("PDV", 40) + txt("1.0", 10) + txt(QString(), 42) + txt(QString(), 42);
        r << "E01" + serie + mf + txt("ECF-IF", 7) + txt(m.chaves["MARCA"], 20) + modelo + txt(m.chaves["FIRMWARE"], 10) +
                 (swb.size() >= 14 ? swb.mid(4, 4) + swb.mid(2, 2) + swb.left(2) + swb.mid(8, 6) : QStringLiteral("20000101000000")) +
                 num(1, 3) + num(m.chaves["CNPJ"].toLongLong(), 14) + "APL" + num(crzIni, 6) + num(crzFim, 6) +
                 de.toString("yyyyMMdd") + ate.toString("yyyyMMdd") + txt("01.00.00", 8) + txt("01.00.00", 15);
        r << "E02" + serie + mf + modelo + num(m.chaves["CNPJ"].toLongLong(), 14) + txt(m.chaves["IE"], 14) +
                 txt("USUARIO DO ECF", 40) + txt(QString(), 120) + "20000101" + "000000" + num(m.chaves["CRO"].toInt(), 6) +
                 num(m.chaves["GT"].toLongLong(), 18) + usuario;
        for (const QStringList& z : zs)
            r << "E12" + ident + num(z.value(0).toInt(), 6) + num(z.value(1).toInt(), 6) + num(m.chaves["CRO"].toInt(), 6) +
                     z.value(2) + z.value(3) + "230000" + num(z.value(5).toLongLong(), 14) + "S";
        for (const QStringList& z : zs)
            r << "E13" + ident + num(z.value(0).toInt(), 6) + txt("F1", 7) + num(z.value(5).toLongLong(), 13);

        // Coupons: their items and payments from the printed lines.
        QStringList e14, e15, e21, e16;
        QMap<int, bool> cancelados;
        static const QRegularExpression canc(QStringLiteral("^COO DO CUPOM CANCELADO:\\s+(\\d{6})$"));
        for (const Documento& d : docs)
            for (const QString& l : d.linhas) {
                const QRegularExpressionMatch c = canc.match(l.trimmed());
                if (d.titulo == "CUPOM FISCAL CANCELADO" && c.hasMatch()) cancelados[c.captured(1).toInt()] = true;
            }
        static const QRegularExpression item(QStringLiteral("^(\\d{3}) (\\S+) (.*)$"));
        static const QRegularExpression valores(
            QStringLiteral("^([\\d.,]+) (\\S+) x ([\\d.,]+) (\\S+)\\s+([\\d.,]+)$"));
        for (const Documento& d : docs) {
            QString denominacao;
            if (d.titulo == "CUPOM FISCAL") denominacao.clear();
            else if (d.titulo == "REDUCAO Z") denominacao = "RZ";
            else if (d.titulo == "LEITURA X") denominacao = "LX";
            else if (d.titulo == "CUPOM FISCAL CANCELADO") denominacao = "NC";
            else if (d.titulo == "RELATORIO GERENCIAL") denominacao = "RG";
            else if (d.titulo == "COMPROVANTE CREDITO OU DEBITO") denominacao = "CD";
            else if (d.titulo.startsWith("LEITURA DA MEMORIA")) denominacao = "MF";
            else denominacao = "CN";
            if (!denominacao.isEmpty()) {
                e16 << "E16" + ident + num(d.coo, 6) + num(0, 6) + num(0, 6) + num(0, 4) + num(crzFim, 6) + denominacao +
                           d.data.toString("yyyyMMdd") + d.hora;
                continue;
            }
            int ccf = 0;
            QString documento, nome;
            int64_t subtotal = 0, desconto = 0, acrescimo = 0;
            bool totais = false;
            QStringList itens, pagamentos;
            for (int i = 0; i < d.linhas.size(); ++i) {
                const QString l = d.linhas[i];
                if (l.startsWith("CCF:")) ccf = l.mid(4, 6).toInt();
                else if (l.startsWith("CPF/CNPJ consumidor: ")) documento = ReturnSoDigitos(l.mid(21));
                else if (l.startsWith("NOME: ")) nome = l.mid(6);
                const QRegularExpressionMatch mi = item.match(l);
                if (mi.hasMatch() && i + 1 < d.linhas.size()) {
                    const QRegularExpressionMatch mv = valores.match(d.linhas[i + 1].trimmed());
                    if (mv.hasMatch()) {
                        const Valor qtd = valorImpresso(mv.captured(1)), preco = valorImpresso(mv.captured(3));
                        const Valor total = valorImpresso(mv.captured(5));
                        int64_t desc = 0, acr = 0;
                        for (int k = i + 2; k < d.linhas.size() && d.linhas[k].startsWith("  "); ++k) {
                            const QString v = d.linhas[k].section(' ', -1);
                            if (d.linhas[k].startsWith("  desconto")) desc += -cent(valorImpresso(v));
                            if (d.linhas[k].startsWith("  acrescimo")) acr += cent(valorImpresso(v));
                        }
                        itens << num(mi.captured(1).toInt(), 3) + txt(mi.captured(2), 14) + txt(mi.captured(3), 100) +
                                     num(qtd.bruto() / 10, 7) + txt(mv.captured(2), 3) + num(preco.bruto() / 10, 8) +
                                     num(desc, 8) + num(acr, 8) + num(cent(total) - desc + acr, 14) +
                                     txt(totalizador(m, mv.captured(4)), 7) + "N" + num(0, 7) + num(0, 13) + num(0, 13) +
                                     "A" + "3" + "3";
                    }
                }
                if (l.startsWith("CANCELAMENTO ITEM ")) {
                    const int n = l.mid(18, 3).toInt();
                    for (QString& it : itens)
                        if (it.left(3).toInt() == n) {
                            const QString valor = it.mid(3 + 14 + 100 + 7 + 3 + 8 + 8 + 8, 14);
                            it = it.left(3 + 14 + 100 + 7 + 3 + 8 + 8 + 8 + 14 + 7) + "S" + it.mid(3 + 14 + 100, 7) +
                                 num(valor.toLongLong(), 13) + num(0, 13) + "A33";
                        }
                }
                if (l.startsWith("SUBTOTAL R$")) subtotal = cent(valorImpresso(l.section(' ', -1)));
                else if (l.startsWith("DESCONTO R$")) desconto = -cent(valorImpresso(l.section(' ', -1)));
                else if (l.startsWith("ACRESCIMO R$")) acrescimo = cent(valorImpresso(l.section(' ', -1)));
                else if (l.startsWith("TOTAL R$")) totais = true;
                else if (totais && !l.startsWith("TROCO")) {
                    for (const QString& f : m.formas)
                        if (l.startsWith(f + ' ')) pagamentos << txt(f, 15) + num(cent(valorImpresso(l.section(' ', -1))), 13);
                }
                if (l.startsWith("TROCO")) totais = false;
            }
            if (!totais && pagamentos.isEmpty() && !cancelados.contains(d.coo) && subtotal == 0) continue;  // never closed
            const bool cancelado = cancelados.contains(d.coo);
            e14 << "E14" + ident + num(ccf, 6) + num(d.coo, 6) + d.data.toString("yyyyMMdd") + num(subtotal, 14) +
                       num(desconto, 13) + "V" + num(acrescimo, 13) + "V" + num(subtotal - desconto + acrescimo, 14) +
                       (cancelado ? "S" : "N") + num(0, 13) + "D" + txt(nome, 40) + num(documento.toLongLong(), 14);
            for (const QString& it : itens) e15 << "E15" + ident + num(d.coo, 6) + num(ccf, 6) + it;
            for (const QString& p : pagamentos) e21 << "E21" + ident + num(d.coo, 6) + num(ccf, 6) + num(0, 6) + p + "N" + num(0, 13);
        }
        r << e14 << e15 << e16 << e21;
        QFile f(destino);
        if (!f.open(QIODevice::WriteOnly)) return 0;
        f.write(Codec::paraWin1252(r.join("\r\n") + "\r\n"));
        return f.error() == QFile::NoError ? 1 : 0;
    }
}

namespace cat52simulada {

class Ato17Simulada final : public BibliotecaAto17 {
public:
    int DLLATO17GeraArquivo(const QString& memoria, const QString& destino, const QString& inicial, const QString& final_,
                            char, const QString&, const QString&) override {
        return GereArquivoAto17Simulado(memoria, destino, inicial, final_);
    }
};

struct Instaladas {
    BibliotecaLeituraMemorias* leitura = nullptr;
    BibliotecaAto17* ato17 = nullptr;
    LeituraSimulada leituraSimulada;
    Ato17Simulada ato17Simulada;
};

Instaladas& instaladas() {
    static Instaladas i;
    return i;
}

}  // namespace cat52simulada

BibliotecaLeituraMemorias* bibliotecaLeituraMemorias() {
    using namespace cat52simulada;
    if (instaladas().leitura) return instaladas().leitura;
    return DispositivoECFSimulado() ? &instaladas().leituraSimulada : nullptr;
}

BibliotecaAto17* bibliotecaAto17() {
    using namespace cat52simulada;
    if (instaladas().ato17) return instaladas().ato17;
    return DispositivoECFSimulado() ? &instaladas().ato17Simulada : nullptr;
}

void instaleBibliotecasCAT52(BibliotecaLeituraMemorias* leitura, BibliotecaAto17* ato17) {
    cat52simulada::instaladas().leitura = leitura;
    cat52simulada::instaladas().ato17 = ato17;
}

QStringList CamposUltimaReducaoSimulada(const QStringList& reducao) {
    static const int larguras[] = {2, 18, 14, 14, 64, 266, 14, 14, 126, 36, 6, 6, 2, 6, 14, 14};
    QStringList campos;
    for (int i = 0; i < 16; ++i) campos << reducao.value(i).leftJustified(larguras[i], '0', true);
    return campos;
}
