// The CF-e of a 5-item sale on the in-process simulated SAT: the sale XML from the coupon data
// list, the device's sale (its signature included), the reply split and the returned CF-e read
// back for the extract.
#include "common/campos.h"
#include "common/estado.h"
#include "dfe/sat/biblioteca_sat.h"
#include "dfe/sat/cfe_sat.h"
#include "dfe/sat/chamadas_sat.h"
#include "dfe/sat/dispositivo_sat.h"
#include "dfe/sat/extrato_sat.h"

#include <benchmark/benchmark.h>

#include "pisos_bench.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <vector>

namespace sat_bench {

namespace {

QString registroBenchSAT(const QStringList& campos) { return JunteCamposDelimitadosLista(DelimitadorCampos, campos); }

QStringList vendaCincoItens() {
    QStringList lista{registroBenchSAT({"00", "", "", "1", "N", ""})};
    for (int n = 1; n <= 5; ++n)
        lista << registroBenchSAT({"01", QString::number(n), "0", "7891000315507", QStringLiteral("PRODUTO DE LOJA %1").arg(n),
                                   "22021000", "5102", "Un", "2,0000", "4,950", "T", "0,00", "0,00", "0", "0,00", "102",
                                   "0", "0,00", "49", "0,00", "0,0000", "49", "0,00", "0,0000", "0", "0", "0", "", "", "0",
                                   "2", "", "0"});
    lista << registroBenchSAT({"02", "01", "49,50", ""});
    return lista;
}

void BM_CFeSAT_VendaCincoItens(benchmark::State& state) {
    QTemporaryDir pasta;
    BibliotecaSAT biblioteca;
    if (!biblioteca.carregue(QStringLiteral(PDV_SAT_SIMULADO))) {
        state.SkipWithError("simulated SAT library not found");
        return;
    }
    biblioteca.definaPastaSimulador(pasta.filePath(QStringLiteral("SAT")));
    DispositivoBibliotecaSAT dispositivo(biblioteca);
    const QStringList lista = vendaCincoItens();
    int sessao = 0;
    for (auto _ : state) {
        const QString xml = SAT_GereXMLCFe(lista, QStringLiteral("0.07"));
        QString resposta = dispositivo.EnviarDadosVenda(++sessao, QStringLiteral("12345678"), xml);
        QStringList campos;
        SAT_SepareResposta(resposta, campos, false);
        benchmark::DoNotOptimize(SAT_ReturnDadosXml(SAT_XMLDaResposta(campos[6])));
    }
}
BENCHMARK(BM_CFeSAT_VendaCincoItens)->Unit(benchmark::kMillisecond);

// The floor of our own part: the same XML written from its elements and read back by Qt's XML
// stream classes alone, with no rule of the layout and no list in between.
double pisoXMLSAT(const QList<QPair<QString, QString>>& elementos, const QString& xmlRetornado) {
    QElapsedTimer t;
    t.start();
    QString saida;
    QXmlStreamWriter w(&saida);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("CFe"));
    for (const auto& [nome, texto] : elementos) w.writeTextElement(nome, texto);
    w.writeEndDocument();
    QXmlStreamReader r(xmlRetornado);
    QStringList lidos;
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::Characters) lidos << r.text().toString();
    benchmark::DoNotOptimize(saida);
    benchmark::DoNotOptimize(lidos);
    return double(t.nsecsElapsed()) / 1e6;
}

// Our own part of it: the same steps with the device's reply taken once beforehand, beside its floor.
void BM_CFeSAT_VendaCincoItensSemOSAT(benchmark::State& state) {
    QTemporaryDir pasta;
    BibliotecaSAT biblioteca;
    if (!biblioteca.carregue(QStringLiteral(PDV_SAT_SIMULADO))) {
        state.SkipWithError("simulated SAT library not found");
        return;
    }
    biblioteca.definaPastaSimulador(pasta.filePath(QStringLiteral("SAT")));
    DispositivoBibliotecaSAT dispositivo(biblioteca);
    const QStringList lista = vendaCincoItens();
    const QString pedido = SAT_GereXMLCFe(lista, "0.07");
    const QString respostaDoSAT = dispositivo.EnviarDadosVenda(1, QStringLiteral("12345678"), pedido);
    QList<QPair<QString, QString>> elementos;
    for (QXmlStreamReader r(pedido); !r.atEnd();) {
        r.readNext();
        if (r.isStartElement()) elementos.append({r.name().toString(), QString()});
        else if (r.isCharacters() && !elementos.isEmpty()) elementos.last().second = r.text().toString();
    }
    QString campo6 = respostaDoSAT;
    QStringList partes;
    SAT_SepareResposta(campo6, partes, false);
    const QString xmlRetornado = SAT_XMLDaResposta(partes[6]);
    std::vector<double> nossos, pisos;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(SAT_GereXMLCFe(lista, QStringLiteral("0.07")));
        QString resposta = respostaDoSAT;
        QStringList campos;
        SAT_SepareResposta(resposta, campos, false);
        benchmark::DoNotOptimize(SAT_ReturnDadosXml(SAT_XMLDaResposta(campos[6])));
        nossos.push_back(double(t.nsecsElapsed()) / 1e6);
        pisos.push_back(pisoXMLSAT(elementos, xmlRetornado));
    }
    if (!nossos.empty()) RelateRazao(state, PercentilMs(nossos, 0.5), PercentilMs(pisos, 0.5));
}
BENCHMARK(BM_CFeSAT_VendaCincoItensSemOSAT)->Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace sat_bench
