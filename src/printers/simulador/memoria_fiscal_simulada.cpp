// The simulated printer's fiscal memory (its reductions) and detail memory (the lines it printed,
// kept in its journal): the readings printed or taken to the line, and the downloads.
#include "printers/simulador/ecf_simulado.h"

#include "common/codec.h"
#include "common/texto.h"
#include "common/valores.h"

#include <QFile>
#include <QRegularExpression>

namespace {

constexpr int LarguraMF = 48;

QString dinheiroMF(Valor v) { return ValorToTextoMilhar(2, v); }

bool naFaixaMF(const FaixaMemoriaFiscal& f, const ReducaoMFSimulada& z) {
    return f.porData ? z.movimento >= f.dataInicial && z.movimento <= f.dataFinal
                     : z.crz >= f.inicial && z.crz <= f.final_;
}

bool faixaValidaMF(const FaixaMemoriaFiscal& f) {
    if (f.porData) return f.dataInicial.isValid() && f.dataFinal.isValid() && f.dataInicial <= f.dataFinal;
    return f.inicial > 0 && f.final_ >= f.inicial;
}

QStringList linhasLeituraMF(const EstadoECFSimulado& e, const FaixaMemoriaFiscal& f, bool completa) {
    QStringList l;
    l << CentralizeTexto(completa ? QStringLiteral("LEITURA DA MEMORIA FISCAL COMPLETA")
                                  : QStringLiteral("LEITURA DA MEMORIA FISCAL SIMPLIFICADA"),
                         LarguraMF);
    l << (f.porData ? QStringLiteral("PERIODO: %1 A %2")
                          .arg(f.dataInicial.toString("dd/MM/yyyy"), f.dataFinal.toString("dd/MM/yyyy"))
                    : QStringLiteral("CRZ: %1 A %2").arg(IntToStrZeros(4, f.inicial), IntToStrZeros(4, f.final_)));
    Valor total;
    int reducoes = 0;
    for (const ReducaoMFSimulada& z : e.MemoriaFiscal) {
        if (!naFaixaMF(f, z)) continue;
        ++reducoes;
        total += z.vendaBruta;
        if (completa)
            l << QStringLiteral("CRZ:%1 COO:%2 MOV:%3 VB:%4")
                     .arg(IntToStrZeros(4, z.crz), IntToStrZeros(6, z.coo), z.movimento.toString("dd/MM/yyyy"),
                          dinheiroMF(z.vendaBruta));
    }
    l << QStringLiteral("REDUCOES NO PERIODO: %1").arg(reducoes);
    l << QStringLiteral("VENDA BRUTA NO PERIODO: %1").arg(dinheiroMF(total));
    return l;
}

// "dd/MM/yyyy hh:mm:ss ... COO:nnnnnn", the second line of every document the printer prints.
const QRegularExpression& linhaDocumentoMFD() {
    static const QRegularExpression r(QStringLiteral("^(\\d\\d/\\d\\d/\\d{4}) \\d\\d:\\d\\d:\\d\\d\\s+COO:(\\d{6})$"));
    return r;
}

QDate dataDownloadMFD(const QString& texto) {
    // The MFD download takes its dates as DDMMYY or DD/MM/YYYY.
    const QString d = ReturnSoDigitos(texto);
    if (d.size() == 6) return QDate::fromString(d.left(4) + "20" + d.mid(4), "ddMMyyyy");
    return QDate::fromString(d, "ddMMyyyy");
}

}  // namespace

StatusECF ECFSimulado::leituraMemoriaFiscal(const FaixaMemoriaFiscal& faixa, bool completa, QStringList* linhas) {
    if (e_.Documento != DocumentoECF::Livre) return recuse(RecusaECF::DocumentoAberto);
    if (!faixaValidaMF(faixa)) return recuse(RecusaECF::TipoParametro);
    const QStringList l = linhasLeituraMF(e_, faixa, completa);
    if (linhas) {
        *linhas = l;
        return sucesso();
    }
    StatusECF s;
    if (semPapel(s)) return s;
    ++e_.COO;
    ++e_.GNF;
    cabecalho(QStringLiteral("LEITURA DA MEMORIA FISCAL"));
    imprima(l.mid(1));
    return ok();
}

StatusECF ECFSimulado::leiaMFD(bool porCOO, const QString& inicial, const QString& final_, QStringList& linhas) const {
    linhas.clear();
    if (e_.Documento != DocumentoECF::Livre) return recuse(RecusaECF::DocumentoAberto);
    QDate de, ate;
    int32_t cooDe = 0, cooAte = 0;
    if (porCOO) {
        cooDe = ReturnSoDigitos(inicial).toInt();
        cooAte = ReturnSoDigitos(final_).toInt();
        if (cooDe <= 0 || cooAte < cooDe) return recuse(RecusaECF::TipoParametro);
    } else {
        de = dataDownloadMFD(inicial);
        ate = dataDownloadMFD(final_);
        if (!de.isValid() || !ate.isValid() || ate < de) return recuse(RecusaECF::TipoParametro);
    }
    despejeJornal();
    QFile f(pasta_ + "JORNAL.TXT");
    QStringList impressas;
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& bruta : f.readAll().split('\n')) {
            QString l = Codec::deWin1252(bruta);
            if (l.endsWith('\r')) l.chop(1);
            if (l.startsWith(QLatin1String("IMP "))) impressas << l.mid(4);
        }
    linhas << QStringLiteral("MFD %1").arg(e_.NumeroSerie);
    // A document starts at its owner line; the next one tells its date and COO.
    bool dentro = false;
    for (int i = 0; i < impressas.size(); ++i) {
        if (impressas[i].startsWith(QLatin1String("CNPJ:")) && i + 1 < impressas.size()) {
            const QRegularExpressionMatch m = linhaDocumentoMFD().match(impressas[i + 1]);
            if (m.hasMatch()) {
                const QDate d = QDate::fromString(m.captured(1), "dd/MM/yyyy");
                const int32_t coo = m.captured(2).toInt();
                dentro = porCOO ? coo >= cooDe && coo <= cooAte : d >= de && d <= ate;
            }
        }
        if (dentro) linhas << impressas[i];
    }
    return sucesso();
}

StatusECF ECFSimulado::leiaMF(const QDate& inicial, const QDate& final_, QStringList& linhas) const {
    linhas.clear();
    if (!inicial.isValid() || !final_.isValid() || final_ < inicial) return recuse(RecusaECF::TipoParametro);
    linhas << QStringLiteral("MF %1").arg(e_.NumeroSerie);
    FaixaMemoriaFiscal f;
    f.dataInicial = inicial;
    f.dataFinal = final_;
    for (const ReducaoMFSimulada& z : e_.MemoriaFiscal)
        if (naFaixaMF(f, z))
            linhas << QStringLiteral("%1|%2|%3|%4|%5|%6")
                          .arg(IntToStrZeros(4, z.crz), IntToStrZeros(6, z.coo), z.movimento.toString("ddMMyyyy"),
                               z.data.toString("ddMMyyyy"), ValorToTexto(z.grandeTotal), ValorToTexto(z.vendaBruta));
    return sucesso();
}
