#include "reports/forms/acerto_funcionario_tela.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "data/consulta.h"
#include "reports/formatos.h"

namespace {

const char* const SelecioneUm = "Selecione ao menos um funcionário antes de solicitar a geração do relatório.";

QString hoje() { return relogio().agora().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

void TelaAcertoFuncionario::FormShow() {
    DataInicial = hoje();
    foco = QStringLiteral("DataInicial");
    estado = Estado::Periodo;
    linhas.clear();
    funcionarios = LeiaFuncionariosCadastrados();
}

void TelaAcertoFuncionario::DataInicialExit() { DataInicial = AjusteData(DataInicial); }
void TelaAcertoFuncionario::DataFinalExit() { DataFinal = AjusteData(DataFinal); }
void TelaAcertoFuncionario::HoraInicialExit() { HoraInicial = AjusteHoraDigitada(HoraInicial); }
void TelaAcertoFuncionario::HoraFinalExit() { HoraFinal = AjusteHoraDigitada(HoraFinal); }
void TelaAcertoFuncionario::DataFinalEnter() {
    if (DataFinal.trimmed().isEmpty() || DataFinal == QStringLiteral("  /  /    ")) DataFinal = hoje();
}

PeriodoAcerto TelaAcertoFuncionario::periodo() const {
    return {DataToDiaSerial(DataInicial), HoraToMinutos(HoraInicial), DataToDiaSerial(DataFinal), HoraToMinutos(HoraFinal)};
}

bool TelaAcertoFuncionario::pnSelecaoData_btnProcessarClick() {
    if (estado != Estado::Periodo) return false;
    const struct { bool ok; const char* mensagem; const char* campo; } checagens[] = {
        {DataValida(DataInicial), "Informe a data inicial.", "DataInicial"},
        {HoraValida(HoraInicial), "Informe a hora inicial.", "HoraInicial"},
        {DataValida(DataFinal), "Informe a data final.", "DataFinal"},
        {HoraValida(HoraFinal), "Informe a hora final.", "HoraFinal"},
    };
    for (const auto& c : checagens)
        if (!c.ok) {
            MostreMensagem(Utf8(c.mensagem));
            foco = QLatin1String(c.campo);
            return false;
        }
    if (DataHoraToSegundos(DataFinal, HoraFinal) <= DataHoraToSegundos(DataInicial, HoraInicial) ||
        DataToDiaSerial(DataFinal) < DataToDiaSerial(DataInicial)) {
        MostreMensagem(Utf8("Período informado inválido."));
        foco = QStringLiteral("DataInicial");
        return false;
    }
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(Utf8("Carregando lista de funcionarios com vendas no período selecionado, aguarde..."));
    QList<int32_t> codigos;
    const bool lido = vendedoresDoPeriodo ? vendedoresDoPeriodo(periodo(), codigos) : VendedoresComVendas(periodo(), codigos);
    m.ProcessandoFechar();
    linhas.clear();
    if (lido)
        for (int32_t c : codigos)
            for (const FuncionarioAcerto& f : funcionarios)
                if (f.codigo == c) {
                    linhas << Linha{false, f.nome, c};
                    break;
                }
    if (linhas.isEmpty()) {
        MostreInformacao(Utf8("Nenhum funcionário com venda no período selecionado foi localizado."));
        foco = QStringLiteral("DataInicial");
        return false;
    }
    linhaAtual = 0;
    estado = Estado::Funcionarios;
    foco = QStringLiteral("ListaFuncionarios");
    return true;
}

bool TelaAcertoFuncionario::btnCancelClick() {
    if (estado == Estado::Periodo) return true;
    linhas.clear();
    estado = Estado::Periodo;
    foco = QStringLiteral("DataInicial");
    return false;
}

void TelaAcertoFuncionario::AlterneMarca() {
    if (linhas.isEmpty()) return;
    linhas[linhaAtual].marcado = !linhas[linhaAtual].marcado;
    linhaAtual = linhaAtual + 1 < linhas.size() ? linhaAtual + 1 : 0;
}

void TelaAcertoFuncionario::MarqueTodos() {
    if (!painelFuncionariosHabilitado() || linhas.isEmpty() || linhas.first().codigo == 0) return;
    for (Linha& l : linhas) l.marcado = true;
}

void TelaAcertoFuncionario::DesmarqueTodos() {
    if (!painelFuncionariosHabilitado() || linhas.isEmpty() || linhas.first().codigo == 0) return;
    for (Linha& l : linhas) l.marcado = false;
}

QList<int32_t> TelaAcertoFuncionario::SelecioneFuncionarios() {
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(Utf8("Verificando se existem abastecimentos pendentes para os funcionários selecionados..."));
    QHash<int32_t, int> pendentes;
    const bool automacao = usaAutomacao ? usaAutomacao() : m.Config.LeituraBombasAtiva;
    bool lidas = true;
    if (automacao) lidas = pendenciasPorVendedor ? pendenciasPorVendedor(pendentes) : PendenciasPorVendedorAutomacao(pendentes);
    m.ProcessandoFechar();
    QList<int32_t> selecao;
    if (!lidas) {
        // Without the automation's answer nobody can be cleared of pending fuelings.
        MostreInformacao(Utf8("ATENÇÃO\r\rNão foi possível verificar os abastecimentos pendentes na automação."));
        return selecao;
    }
    for (Linha& l : linhas) {
        if (!l.marcado) continue;
        if (const int n = pendentes.value(l.codigo); n > 0) {
            l.marcado = false;
            MostreInformacao(Utf8("ATENÇÃO\r\rO(a) funcionário(a) \"") + l.nome + Utf8("\" possui ") + QString::number(n) +
                             Utf8(" abastecimento(s) pendente(s).\rA emissão do relatório de acerto será realizada SOMENTE "
                                  "APÓS o registro de TODOS os abastecimentos pendentes!"));
        } else {
            selecao << l.codigo;
        }
    }
    return selecao;
}

void TelaAcertoFuncionario::rodeVariante(bool ehAnalitico) {
    if (estado != Estado::Funcionarios || gerando_) return;
    const QList<int32_t> selecao = SelecioneFuncionarios();
    if (selecao.isEmpty()) {
        MostreInformacao(Utf8(SelecioneUm));
        foco = QStringLiteral("ListaFuncionarios");
        return;
    }
    gerando_ = true;
    const auto& variante = ehAnalitico ? analitico : sintetico;
    if (variante) variante(selecao, periodo(), funcionarios);
    else if (ehAnalitico) GereAcertoAnalitico(selecao, periodo(), funcionarios);
    else GereAcertoSintetico(selecao, periodo(), funcionarios);
    gerando_ = false;
}

void TelaAcertoFuncionario::pnSelecaoFuncionarios_btnAnaliticoClick() { rodeVariante(true); }
void TelaAcertoFuncionario::pnSelecaoFuncionarios_btnSinteticoClick() { rodeVariante(false); }

bool VendedoresComVendas(const PeriodoAcerto& p, QList<int32_t>& codigos) {
    codigos.clear();
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryServer(q, t);
    QStringList sql{QStringLiteral("select CUPOM_ITENS.VENDEDOR_CODPEMU"), QStringLiteral("  from CUPOM_ITENS "),
                    QStringLiteral("  join CUPOM_MAIN on CUPOM_MAIN.INDEXFIELD = CUPOM_ITENS.INDEXFIELD_CUPOM_MAIN "),
                    QStringLiteral("  where ")};
    sql << ClausulaPeriodoAcerto(p, QStringLiteral("CUPOM_MAIN"))
        << QStringLiteral(" and CUPOM_MAIN.CANCELADO = :CUPOMCANCELADO ")
        << QStringLiteral(" and CUPOM_ITENS.CANCELADO = :CUPOM_ITENSCANCELADO")
        << QStringLiteral("group by CUPOM_ITENS.VENDEDOR_CODPEMU");
    q->definaSQL(sql);
    q->parametro("CUPOMCANCELADO", QStringLiteral("F"));
    q->parametro("CUPOM_ITENSCANCELADO", QStringLiteral("F"));
    if (!BD().FB_OpenQuery(*q)) return false;
    for (; !q->eof(); q->proximo()) codigos << q->campo(QStringLiteral("VENDEDOR_CODPEMU")).inteiro();
    return true;
}

bool PendenciasPorVendedorAutomacao(QHash<int32_t, int>& pendencias) {
    pendencias.clear();
    if (!frmMain().BDAutConectado) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryAUT(q, t);
    if (!q || !TBDAut::instancia().AbastecimentosPendentesVendedor(*q, QString(), 0)) return false;
    for (; !q->eof(); q->proximo()) ++pendencias[q->campo(QStringLiteral("CODIGO_VENDEDOR")).inteiro()];
    return true;
}
