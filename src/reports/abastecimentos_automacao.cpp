#include "reports/abastecimentos_automacao.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/consulta.h"

#include <QDate>
#include <QSet>

namespace {

QStringList colunasConsulta(bool historico) {
    // The source table travels with each row, so a fueling found in both is listed once.
    return {QStringLiteral("select INDEXFIELD,"),       QStringLiteral("       DATA,"),
            QStringLiteral("       HORA,"),             QStringLiteral("       CODIGO_VENDEDOR,"),
            QStringLiteral("       BICO_LMC,"),         QStringLiteral("       TANQUE_LMC,"),
            QStringLiteral("       VOLUME,"),           QStringLiteral("       PPL,"),
            QStringLiteral("       ENCERRANTE,"),       QStringLiteral("       COMBUSTIVEL,"),
            QStringLiteral("       NUMERO_NF,"),
            historico ? QStringLiteral("       1 as HISTORICO") : QStringLiteral("       0 as HISTORICO")};
}

QString diaSemanaAbastecimento(int32_t dia) {
    static const char* const nomes[] = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"};
    const QDate d = QDate::fromString(DiaSerialToData(dia), QStringLiteral("dd/MM/yyyy"));
    return d.isValid() ? QString::fromLatin1(nomes[d.dayOfWeek() - 1]) : QString();
}

}  // namespace

bool LeiaAbastecimentosAutomacao(int32_t dataInicial, int32_t dataFinal, QList<LinhaConsultaAbastecimento>& linhas) {
    linhas.clear();
    if (!frmMain().BDAutConectado) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    if (!q) return false;
    QStringList sql = colunasConsulta(false);
    sql << QStringLiteral("from ABASTECIMENTOS") << QStringLiteral("where (")
        << QStringLiteral("      DATA between :DATA_INICIAL and :DATA_FINAL ") << QStringLiteral("      )")
        << QStringLiteral("  union all") << colunasConsulta(true) << QStringLiteral("from ABASTECIMENTOS_HISTORICO")
        << QStringLiteral("where (") << QStringLiteral("      DATA between :DATA_INICIAL and :DATA_FINAL ")
        << QStringLiteral("      )") << QStringLiteral("order by 4,") << QStringLiteral("         2,")
        << QStringLiteral("         3,") << QStringLiteral("         5,") << QStringLiteral("         9");
    q->definaSQL(sql);
    q->parametro("DATA_INICIAL", dataInicial);
    q->parametro("DATA_FINAL", dataFinal);
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) {
        LinhaConsultaAbastecimento l;
        l.indice = q->campo(QStringLiteral("INDEXFIELD")).inteiro();
        l.data = q->campo(QStringLiteral("DATA")).inteiro();
        l.hora = q->campo(QStringLiteral("HORA")).inteiro();
        l.vendedor = q->campo(QStringLiteral("CODIGO_VENDEDOR")).inteiro();
        l.bicoLmc = q->campo(QStringLiteral("BICO_LMC")).inteiro();
        l.tanqueLmc = q->campo(QStringLiteral("TANQUE_LMC")).inteiro();
        l.volume = q->campo(QStringLiteral("VOLUME")).valor();
        l.ppl = q->campo(QStringLiteral("PPL")).valor();
        l.encerrante = q->campo(QStringLiteral("ENCERRANTE")).valor();
        l.combustivel = q->campo(QStringLiteral("COMBUSTIVEL")).inteiro();
        l.numeroNF = q->campo(QStringLiteral("NUMERO_NF")).inteiro();
        l.historico = q->campo(QStringLiteral("HISTORICO")).inteiro() == 1;
        linhas << l;
    }
    // A read broken half-way is a failed reading, never a shorter list.
    if (!q->erro().vazio()) {
        linhas.clear();
        return false;
    }
    return true;
}

QList<AbastecimentoAutomacao> MonteAbastecimentos(const QList<LinhaConsultaAbastecimento>& linhas,
                                                  const PeriodoAbastecimentos& p,
                                                  const QList<FuncionarioAcerto>& funcionarios,
                                                  const DescricaoCombustivel& descricao) {
    QSet<int32_t> liquidados;
    for (const LinhaConsultaAbastecimento& l : linhas)
        if (l.historico) liquidados.insert(l.indice);
    QList<AbastecimentoAutomacao> lista;
    for (const LinhaConsultaAbastecimento& l : linhas) {
        if (!l.historico && liquidados.contains(l.indice)) continue;
        if (l.data < p.dataInicial || l.data > p.dataFinal) continue;
        if ((l.data == p.dataInicial && l.hora < p.horaInicial) || (l.data == p.dataFinal && l.hora > p.horaFinal)) continue;
        AbastecimentoAutomacao a;
        if (!descricao || !descricao(l.combustivel, a.combustivel)) continue;
        a.indice = l.indice;
        a.data = l.data;
        a.hora = l.hora;
        a.vendedor = l.vendedor;
        a.bicoLmc = l.bicoLmc;
        a.tanqueLmc = l.tanqueLmc;
        a.numeroNF = l.numeroNF;
        a.volume = l.volume;
        a.ppl = l.ppl;
        a.encerrante = l.encerrante;
        a.nomeVendedor = Utf8("COD. PEMU ") + QString::number(l.vendedor) + Utf8(" NÃO LOCALIZADO");
        for (const FuncionarioAcerto& f : funcionarios)
            if (f.codigo == l.vendedor) {
                a.nomeVendedor = f.nome;
                break;
            }
        lista << a;
    }
    return lista;
}

bool AbastecimentoNoFiltro(const AbastecimentoAutomacao& a, const FiltroAbastecimentos& f) {
    const Valor zero;
    if (f.volumeDe > zero && a.volume < f.volumeDe) return false;
    if (f.volumeAte > zero && a.volume > f.volumeAte) return false;
    if (f.precoDe > zero && a.ppl < f.precoDe) return false;
    if (f.precoAte > zero && a.ppl > f.precoAte) return false;
    if (f.bico > 0 && a.bicoLmc != f.bico) return false;
    if (f.numeroNF > 0 && a.numeroNF != f.numeroNF) return false;
    if (f.vendedor > 0 && a.vendedor != f.vendedor) return false;
    return true;
}

QStringList ColunasGradeAbastecimento(const AbastecimentoAutomacao& a) {
    const QString d = DiaSerialToData(a.data);
    const QString dataCurta = d.size() == 10 ? d.left(6) + d.right(2) : d;
    return {dataCurta + QLatin1Char(' ') + MinutosToHora(a.hora) + QLatin1Char(' ') + diaSemanaAbastecimento(a.data),
            a.vendedor > 0 ? QString::number(a.vendedor) + QLatin1Char(' ') + a.nomeVendedor : QString(),
            QString::number(a.bicoLmc),
            QString::number(a.tanqueLmc),
            a.combustivel,
            ValorToTextoMilhar(3, a.volume),
            ValorToTextoMilhar(3, a.ppl),
            ValorToTextoMilhar(3, a.encerrante),
            a.numeroNF > 0 ? QString::number(a.numeroNF) : QString(),
            QString::number(a.indice) + QLatin1Char(' '),
            QString::number(a.vendedor)};
}

QStringList TitulosAbastecimentosAutomacao() {
    return {QStringLiteral("Data abastecimento"), Utf8("Funcionário"), QStringLiteral("Bico"), QStringLiteral("Tanque"),
            Utf8("Combustível"), QStringLiteral("Volume "), Utf8("Preço"), QStringLiteral("Encerrante"),
            Utf8("Número NF"), QStringLiteral("No. abast. "), QString()};
}
