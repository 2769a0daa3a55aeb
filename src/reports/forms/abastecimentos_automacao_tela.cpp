#include "reports/forms/abastecimentos_automacao_tela.h"

#include "common/calendario.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_bicos.h"
#include "data/records/registros_ordenados.h"
#include "registry/arquivos_cadastros.h"
#include "registry/nozzles/tanques.h"

#include <memory>

namespace {

const char* const SemAbastecimentos = "Não foram encontradas vendas para o período e critérios informados. Verifique.";

QString diaDeHoje() { return relogio().agora().toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace

std::optional<DescricaoCombustivel> AbraDescricoesCombustiveis() {
    std::shared_ptr<ArquivoRegistros> arquivo =
        abraArquivoRegistros(ArquivoDados(QLatin1String(ArquivoCombustiveis)), RegCombustivel::Tamanho, ModoAbertura::Leitura);
    if (!arquivo) return std::nullopt;
    return DescricaoCombustivel([arquivo](int32_t chave, QString& descricao) {
        RegCombustivel c;
        if (chave <= 0 || BusqueRegistroPorChave(*arquivo, chave, c) < 0) return false;
        descricao = c.leia<"Descricao">().trimmed();
        return true;
    });
}

void TelaAbastecimentosAutomacao::FormShow() {
    DataInicial = diaDeHoje();
    HoraInicial = QStringLiteral("00:00");
    DataFinal = diaDeHoje();
    HoraFinal = relogio().agora().toString(QStringLiteral("HH:mm"));
    foco = QStringLiteral("DataInicial");
    funcionarios = LeiaFuncionariosCadastrados();
    painelPeriodoHabilitado = true;
    painelFiltroHabilitado = false;
}

void TelaAbastecimentosAutomacao::DataInicialExit() {
    DataInicial = AjusteData(DataInicial);
    if (!HoraValida(HoraInicial)) HoraInicial = QStringLiteral("00:00");
}

void TelaAbastecimentosAutomacao::DataFinalEnter() {
    if (DataFinal.trimmed().isEmpty() || DataVazia(DataFinal)) DataFinal = diaDeHoje();
}

void TelaAbastecimentosAutomacao::DataFinalExit() {
    DataFinal = AjusteData(DataFinal);
    if (!HoraValida(HoraFinal)) HoraFinal = QStringLiteral("23:59");
}

void TelaAbastecimentosAutomacao::HoraInicialExit() { HoraInicial = AjusteHoraDigitada(HoraInicial); }
void TelaAbastecimentosAutomacao::HoraFinalExit() { HoraFinal = AjusteHoraDigitada(HoraFinal); }

void TelaAbastecimentosAutomacao::PeriodoAlterado() {
    carregados.clear();
    LimpeFiltros();
    painelFiltroHabilitado = false;
}

void TelaAbastecimentosAutomacao::VolumeExit(QString& campo) {
    const Valor v = TextoToValor3Dec(campo);
    campo = v > Valor() ? ValorToTextoMilhar(3, v) : QString();
}

void TelaAbastecimentosAutomacao::PrecoExit(QString& campo) {
    const Valor v = TextoToValor3Dec(campo);
    campo = v > Valor() ? ValorToTextoMilhar(2, v) : QString();
}

PeriodoAbastecimentos TelaAbastecimentosAutomacao::periodo() const {
    return {DataToDiaSerial(DataInicial), HoraToMinutos(HoraInicial), DataToDiaSerial(DataFinal), HoraToMinutos(HoraFinal)};
}

bool TelaAbastecimentosAutomacao::ValidePeriodo() {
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
        !PeriodoValido(DataInicial, DataFinal)) {
        MostreMensagem(Utf8("Período informado inválido."));
        foco = QStringLiteral("DataInicial");
        return false;
    }
    if (ReturnQuantidadeDias(DataInicial, DataFinal) > 30) {
        MostreMensagem(Utf8("Período informado não pode ser superior a 30 dias."));
        foco = QStringLiteral("DataInicial");
        return false;
    }
    return true;
}

void TelaAbastecimentosAutomacao::LimpeFiltros() {
    VolumeDe.clear();
    VolumeAte.clear();
    PrecoDe.clear();
    PrecoAte.clear();
    Bico.clear();
    NumeroNF.clear();
    vendedores.clear();
    vendedorSelecionado = -1;
    grade.clear();
}

void TelaAbastecimentosAutomacao::CarregueAbastecimentos() {
    carregados.clear();
    indisponivel = false;
    const std::optional<DescricaoCombustivel> combustiveis = abraCombustiveis ? abraCombustiveis() : AbraDescricoesCombustiveis();
    if (!combustiveis) {
        MostreInformacao(Utf8("Erro ao retornar cadastro de combustíveis, entre em contato com a PEMU Sistemas."));
        return;
    }
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(Utf8("Retornando movimento vendido, aguarde..."));
    const PeriodoAbastecimentos p = periodo();
    QList<LinhaConsultaAbastecimento> linhas;
    const bool lidas = leiaAbastecimentos ? leiaAbastecimentos(p.dataInicial, p.dataFinal, linhas)
                                          : LeiaAbastecimentosAutomacao(p.dataInicial, p.dataFinal, linhas);
    if (lidas) carregados = MonteAbastecimentos(linhas, p, funcionarios, *combustiveis);
    m.ProcessandoFechar();
    // A reading that failed is not a period without fuelings.
    if (!lidas) {
        indisponivel = true;
        MostreInformacao(Utf8("Dados indisponíveis: não foi possível consultar os abastecimentos da automação."));
    }
}

void TelaAbastecimentosAutomacao::CarregueVendedoresFiltro() {
    vendedores.clear();
    vendedorSelecionado = -1;
    for (const AbastecimentoAutomacao& a : carregados) {
        bool ja = false;
        for (const ItemVendedor& v : vendedores) ja = ja || v.codigo == a.vendedor;
        if (!ja) vendedores << ItemVendedor{a.nomeVendedor, a.vendedor};
    }
}

FiltroAbastecimentos TelaAbastecimentosAutomacao::filtro() const {
    FiltroAbastecimentos f;
    f.volumeDe = TextoToValor3Dec(VolumeDe);
    f.volumeAte = TextoToValor3Dec(VolumeAte);
    f.precoDe = TextoToValor(PrecoDe);
    f.precoAte = TextoToValor(PrecoAte);
    f.bico = TextoToInteiro(Bico);
    f.numeroNF = TextoToInteiro(NumeroNF);
    if (vendedorSelecionado >= 0 && vendedorSelecionado < vendedores.size()) f.vendedor = vendedores.at(vendedorSelecionado).codigo;
    return f;
}

void TelaAbastecimentosAutomacao::btnProcessarClick() {
    if (!painelPeriodoHabilitado) return;
    LimpeFiltros();
    if (!ValidePeriodo()) return;
    painelPeriodoHabilitado = false;
    CarregueAbastecimentos();
    painelFiltroHabilitado = !carregados.isEmpty();
    CarregueVendedoresFiltro();
    if (!indisponivel) btnFiltroClick();
    painelPeriodoHabilitado = true;
}

void TelaAbastecimentosAutomacao::btnFiltroClick() {
    grade.clear();
    if (carregados.isEmpty()) {
        MostreInformacao(Utf8(SemAbastecimentos));
        return;
    }
    if (!ValidePeriodo()) return;
    painelPeriodoHabilitado = false;
    EstadoMain& m = frmMain();
    m.ProcessandoAbrir(Utf8("Aplicando filtro, aguarde..."));
    const FiltroAbastecimentos f = filtro();
    for (const AbastecimentoAutomacao& a : carregados)
        if (AbastecimentoNoFiltro(a, f)) grade << ColunasGradeAbastecimento(a);
    if (!grade.isEmpty()) foco = QStringLiteral("Lista");
    m.ProcessandoFechar();
    painelPeriodoHabilitado = true;
}
