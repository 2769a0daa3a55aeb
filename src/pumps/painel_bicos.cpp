// The visual nozzle panel: nozzles and employees at show, the buffer reload and the tiles.
#include "pumps/painel_bicos.h"

#include "pumps/alertas_bicos.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/estado.h"
#include "common/relogio.h"
#include "common/valores.h"
#include "data/bd.h"
#include "data/bdaut.h"
#include "pumps/cache_bicos.h"
#include "pumps/comandos_automacao.h"
#include "pumps/informacoes_estacao.h"
#include "pumps/lista_abastecimentos.h"
#include "registry/employees/funcionarios.h"
#include "registry/nozzles/bicos.h"
#include "sales/emissao_automatica.h"

#include <QDate>

namespace {

PainelBicos* g_painel = nullptr;
const QChar Delimitador(u'\u00FE');
QString envolva(const QString& s) { return Delimitador + s + Delimitador; }
QString envolva(int64_t n) { return envolva(QString::number(n)); }
const Valor SemMinimo = Valor::deInteiro(-10000);

}  // namespace

PainelBicos* painelBicos() { return g_painel; }

QString DataDoDiaDoMes(int dia, const QDate& hoje) {
    QDate mes(hoje.year(), hoje.month(), 1);
    if (dia > hoje.day()) mes = mes.addMonths(-1);
    // A day the month does not have (31 in a 30-day month) is the month's last day.
    const QDate data(mes.year(), mes.month(), qBound(1, dia, mes.daysInMonth()));
    return data.toString(QStringLiteral("dd/MM/yyyy"));
}

PainelBicos::PainelBicos() {
    if (!g_painel) g_painel = this;
}

PainelBicos::~PainelBicos() {
    if (g_painel == this) g_painel = nullptr;
}

void PainelBicos::FormShow() {
    ProximoEnvioInformacoes = ReturnSegundosMonotonicos() + Valor::deInteiro(120);
    CarregueBicos();
    CarregueFuncionarios();
    timerAtivo_ = true;
    TimerAtualizacaoTimer();
}

void PainelBicos::CarregueBicos() {
    bicos_.clear();
    indiceBico_.clear();
    QList<RegBico> registros;
    if (ListeRegistrosBicos(registros)) {
        for (const RegBico& r : registros) {
            if (r.leia<"DELETED">() || r.leia<"INDEXFIELD">() <= 0) continue;
            const int32_t numero = r.leia<"CodigoVenda">();
            if (ListarSomenteBicosDoTurno && !BicosDoTurno.isEmpty() && !BicosDoTurno.contains(envolva(numero)))
                continue;
            BicoPainel b;
            b.Numero = numero;
            b.Sigla = r.leia<"SiglaTanque">().left(3);
            b.Identificacao = r.leia<"Identificacao">();
            b.TanqueLMC = r.leia<"TanqueLMC">();
            b.IDBomba = r.leia<"IDBomba">();
            b.PrecoMinimoBase = r.leia<"ValorExportado1">();
            b.PrecoMinimoAdicional = r.leia<"ValorExportado2">();
            if (!indiceBico_.contains(numero)) indiceBico_.insert(numero, int(bicos_.size()));
            bicos_.push_back(b);
        }
    }
    // The automation addresses the buffer translates come from the same file.
    cacheBicos().BICOS_CarregueListas();
    mudou();
}

void PainelBicos::CarregueFuncionarios() {
    QStringList indices;
    ListeFuncionarios(false, indices, funcionariosCodigoPemu_, funcionariosCodigo_, funcionariosNome_);
}

const AbastecimentoBuffer* PainelBicos::abastecimento(int32_t indexfield) const {
    const int i = indiceAbastecimento_.value(indexfield, -1);
    return i < 0 ? nullptr : &buffer_[size_t(i)];
}

const BicoPainel* PainelBicos::bico(int32_t numero) const {
    const int i = indiceBico(numero);
    return i < 0 ? nullptr : &bicos_[size_t(i)];
}

void PainelBicos::zereTotais() {
    for (BicoPainel& b : bicos_) {
        b.QtdePendentes = 0;
        b.VolumePendente = Valor();
    }
    buffer_.clear();
    indiceAbastecimento_.clear();
    DescontinuidadeBicos.clear();
    DescontinuidadeIndexfield.clear();
    BicosLimiteAtingido.clear();
}

void PainelBicos::TimerAtualizacaoTimer() {
    if (Automatico || Ocupado) return;
    timerAtivo_ = false;
    Ocupado = true;
    mudou();
    if (!lista || !lista->operadorNaLista()) {
        FB_RefreshInfo();
        MonitoreComunicacaoBicos();
    }
    if (ReturnSegundosMonotonicos() >= ProximoEnvioInformacoes) {
        ProximoEnvioInformacoes = ReturnSegundosMonotonicos() + Valor::deInteiro(600);
        EnvieInformacoesEstacao();
    }
    ForaDoTimer = false;
    AtualizeListaAbastecimentos(false);
    Ocupado = false;
    timerAtivo_ = true;
    mudou();
}

void PainelBicos::EnvieInformacoesEstacao() { Qevo_EnvieInformacoesEstoque(MonteInformacoesEstacao()); }

void PainelBicos::FB_RefreshInfo() {
    if (atualizando_) return;
    atualizando_ = true;
    if (bicos_.empty()) {
        atualizando_ = false;
        return;
    }
    const bool timerAntes = timerAtivo_;
    if (ForaDoTimer) timerAtivo_ = false;
    TBD& bd = BD();
    TBDAut& aut = TBDAut::instancia();
    const auto fim = [&] {
        atualizando_ = false;
        if (!frmMain().ModoDFe() && PAF_ExigePerdaCombustivel()) PAF_VerifiqueSeTemosPerdaDeCombustivel();
        if (ForaDoTimer) timerAtivo_ = timerAntes;
        mudou();
    };
    if (!frmMain().BDAutConectado || !bd.FB_ConexaoValida(&bd.IB_ConnectionAUT)) {
        frmMain().GravarLogMensal(QStringLiteral("frmVendas_ListaVisualBicos.FB_RefreshInfo) SEM CONEXÃO com o BANCO DE "
                                                 "DADOS FIREBIRD do PEMUAutomacao. Reconexão ativada!"));
        zereTotais();
        SemConexaoBDAut = true;
        recarregar_ = true;
        return fim();
    }
    SemConexaoBDAut = false;
    const bool alterado = aut.UltimaAlteracaoMudou();
    if (!alterado && !recarregar_) return fim();
    recarregar_ = false;

    Consulta q(&bd.IB_ConnectionAUT, &bd.IB_TransactionAUT);
    const bool aberta = ModoFiltro == 3 ? aut.AbastecimentosPgtoPendCaixaVendedor(q, {}, 0)
                                        : aut.AbastecimentosPendentesVendedor(q, {}, 0);
    zereTotais();
    if (!aberta || q.eof()) {
        // Read again at the next call, whatever the marker says.
        recarregar_ = true;
        q.feche();
        return fim();
    }
    FiltroExclusao = ModoFiltro == 3 ? QString() : (FichasAbertas ? FichasAbertas() : QString());
    if (UltimoAbastecimentoTurno >= 1 && StatusVendas && DefinaStatusVendas &&
        StatusVendas() == QLatin1String("CAIXA LIVRE"))
        DefinaStatusVendas(QStringLiteral("CAIXA EM FECHAMENTO"));

    const CacheBicos& cache = cacheBicos();
    buffer_.reserve(256);
    for (; !q.eof(); q.proximo()) {
        const int32_t id = q.campo(QStringLiteral("INDEXFIELD")).inteiro();
        if (UltimoAbastecimentoTurno >= 1 && id > UltimoAbastecimentoTurno) continue;
        if (!FiltroExclusao.isEmpty() && FiltroExclusao.contains(envolva(id))) continue;
        const int32_t bicoLMC = q.campo(QStringLiteral("BICO_LMC")).inteiro();
        const int32_t numero = bicoLMC >= 1 ? bicoLMC : cache.BICOS_ReturnBicoByHexa(q.campo(QStringLiteral("BICO")).texto());
        const int ib = indiceBico(numero);
        if (ib < 0) continue;
        BicoPainel& b = bicos_[size_t(ib)];

        AbastecimentoBuffer a;
        a.BICO = numero;
        a.INDEXFIELD = id;
        const int32_t dia = q.campo(QStringLiteral("DATA")).inteiro();
        a.DATA = DiaSerialToData(dia);
        a.DIA = QString::number(a.DATA.left(2).toInt());
        a.HORA = MinutosToHora(q.campo(QStringLiteral("HORA")).inteiro());
        a.Owner = q.campo(QStringLiteral("OWNER")).inteiro();
        a.CLIENTE = a.Owner > 0 ? QString::number(a.Owner) : QString();
        const Campo selecao = q.campo(QStringLiteral("PDV_SELECAO"));
        a.Selecao = selecao.inteiro();
        a.SELECAO = selecao.nulo() ? QString() : QString::number(a.Selecao);
        a.Volume = q.campo(QStringLiteral("VOLUME")).valor();
        a.Ppl = q.campo(QStringLiteral("PPL")).valor();
        a.Valor_ = q.campo(QStringLiteral("VALOR")).valor();
        a.VOLUME = ValorToTextoMilhar(3, a.Volume);
        a.PPL = ValorToTextoMilhar(3, a.Ppl);
        a.VALOR = ValorToTextoMilhar(2, a.Valor_);
        a.ENCERRANTE = ValorToTextoMilhar(3, q.campo(QStringLiteral("ENCERRANTE")).valor());
        a.OWNER = QString::number(a.Owner);
        a.CHAVE = QString::number(q.campo(QStringLiteral("CHAVE_ABASTECIMENTO")).valor().parteInteira());
        a.STATUS = IntToStrZeros(14, q.campo(QStringLiteral("STATUS")).texto().trimmed().toLongLong());
        a.RFID = q.campo(QStringLiteral("RFID_VENDEDOR")).texto().trimmed();
        a.VENDEDOR = q.campo(QStringLiteral("CODIGO_VENDEDOR")).inteiro();
        a.MODALIDADE = q.campo(QStringLiteral("MODALIDADE_PGTO")).texto().trimmed();
        if (a.MODALIDADE == QLatin1String("0")) a.MODALIDADE.clear();
        a.PGTOPENDCAIXA = q.campo(QStringLiteral("PGTO_PEND_CAIXA")).inteiro();

        ++b.QtdePendentes;
        b.UltimoValor = a.Valor_;
        b.VolumePendente += a.Volume;

        if (a.VENDEDOR < 1 && !a.RFID.isEmpty()) {
            if (const int32_t vendedor = ReturnVendedorRFID(a.RFID); vendedor >= 1) {
                a.VENDEDOR = vendedor;
                if (GraveVendedorAbastecimento(id, vendedor)) aut.RegistrarAlteracao();
            }
        }
        const int32_t origem = q.campo(QStringLiteral("ORIGEM")).inteiro();
        if (origem == 8 || origem == 9) {
            a.Descontinuidade = true;
            a.OWNER = QStringLiteral("?DESCONTINUIDADE|") + a.VALOR;
            a.VALOR = QStringLiteral("0,00");
            if (!DescontinuidadeBicos.contains(QString::number(numero))) {
                DescontinuidadeBicos << QString::number(numero);
                DescontinuidadeIndexfield << QString::number(id);
            }
            b.VolumePendente -= a.Volume;
        }
        indiceAbastecimento_.insert(id, int(buffer_.size()));
        buffer_.push_back(std::move(a));
    }
    q.feche();
    if (IdentificacaoFrentista && IdentificacaoFrentista()) IdentificacaoFrentistaAtiva = true;
    if (const OpcoesEmissaoAutomatica& o = opcoesEmissaoAutomatica(); o.Habilitada)
        for (const BicoPainel& b : bicos_)
            if (const int limite = o.limiteBico(b.Numero); limite >= 0 && b.QtdePendentes >= limite)
                BicosLimiteAtingido << QString::number(b.Numero);
    fim();
}

// ------------------------------------------------------------------ look-ups

bool PainelBicos::VerifiquePrecoMinimo(int32_t numero, Valor ppl, QString& mensagem) const {
    mensagem.clear();
    const BicoPainel* b = bico(numero);
    if (!b || b->PrecoMinimoBase == SemMinimo) return true;
    const Valor minimo = b->PrecoMinimoBase.corte(3) + b->PrecoMinimoAdicional.corte(3);
    if (minimo <= ppl) return true;
    mensagem = QStringLiteral("ATENÇÃO - REGISTRO DE VENDA NEGADO!\r\rO preço de venda deste bico está INFERIOR ao "
                              "preço MÍNIMO definido para o estabelecimento! Por favor, entre em contato com a "
                              "administração para maiores informações.");
    return false;
}

int32_t PainelBicos::ReturnDescontinuidadeBico(int32_t numero) const {
    const qsizetype i = DescontinuidadeBicos.indexOf(QString::number(numero));
    return i < 0 ? 0 : DescontinuidadeIndexfield.value(i).toInt();
}

bool PainelBicos::PagamentoRecebido(int64_t status) { return IntToStrZeros(14, status).at(1) == '1'; }

int16_t PainelBicos::TipoRecebimento(int64_t status) {
    return int16_t(IntToStrZeros(14, status).at(2).digitValue());
}

void PainelBicos::AltereModoFiltro() {
    ++ModoFiltro;
    if (ModoFiltro > 2) ModoFiltro = 0;
    recarregar_ = true;
    FB_RefreshInfo();
    AtualizeListaAbastecimentos(true);
}

void PainelBicos::ReturnSiglaBico(int32_t numero, QString& sigla) const {
    const BicoPainel* b = bico(numero);
    sigla = b ? b->Sigla : QStringLiteral("N/D");
}

void PainelBicos::ReturnCodigoFuncionario(int32_t codigoPemu, QString& codigo) const {
    const qsizetype i = funcionariosCodigoPemu_.indexOf(QString::number(codigoPemu));
    codigo = i < 0 ? QString() : IntToStrZeros(3, funcionariosCodigo_.value(i).toInt());
}

int32_t PainelBicos::ReturnCodigoPemuFuncionario(int32_t codigo) const {
    const qsizetype i = funcionariosCodigo_.indexOf(QString::number(codigo));
    return i < 0 ? 0 : funcionariosCodigoPemu_.value(i).toInt();
}

void PainelBicos::ReturnNomeFuncionario(int32_t codigoPemu, QString& nome) const {
    const qsizetype i = funcionariosCodigoPemu_.indexOf(QString::number(codigoPemu));
    nome = i < 0 ? QString() : funcionariosNome_.value(i);
}

void PainelBicos::CarregueCartoesRFID(QStringList& funcionarios, QStringList& cartoes) {
    funcionarios.clear();
    cartoes.clear();
    QStringList linhas;
    // Read whole or not at all: a list cut short would leave attendants unknown at the pumps.
    if (!LeiaArquivoExternoRelatando(encontreArquivo(frmMain().PastaShare, QStringLiteral("WF6169178.PEMU")), linhas,
                                     DelimitadorCampos))
        return;
    for (const QString& linha : linhas) {
        QStringList campos;
        SepareCampos(DelimitadorCampos, linha, campos);
        while (campos.size() < 5) campos << QString();
        const int32_t funcionario = campos[0].trimmed().toInt();
        if (funcionario <= 0) continue;
        for (const QString& cartao : campos[4].split('|', Qt::SkipEmptyParts)) {
            if (cartao.trimmed().size() <= 6) continue;
            funcionarios << QString::number(funcionario);
            cartoes << cartao.trimmed().toUpper();
        }
    }
}

int32_t PainelBicos::ReturnVendedorRFID(const QString& cartao) {
    const qint64 agora = relogio().milissegundos();
    if (ultimaCargaRFID_ < 0 || agora - ultimaCargaRFID_ > 10000) {
        CarregueCartoesRFID(rfidFuncionarios_, rfidCartoes_);
        ultimaCargaRFID_ = agora;
    }
    const qsizetype i = rfidCartoes_.indexOf(cartao.trimmed().toUpper());
    return i < 0 ? 0 : rfidFuncionarios_.value(i).toInt();
}

bool PainelBicos::GraveVendedorAbastecimento(int32_t indexfield, int32_t vendedor) {
    if (!frmMain().BDAutConectado) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
    q->definaSQL({QStringLiteral("update ABASTECIMENTOS set"), QStringLiteral("CODIGO_VENDEDOR = :CODIGO_VENDEDOR"),
                  QStringLiteral("where INDEXFIELD = :INDEXFIELD")});
    q->parametro(QStringLiteral("CODIGO_VENDEDOR"), vendedor);
    q->parametro(QStringLiteral("INDEXFIELD"), indexfield);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t) && q->linhasAfetadas() > 0;
}

bool PainelBicos::MarquePagamentoPendenteCaixa(const QList<int32_t>& indexfields, int32_t caixa) {
    if (indexfields.isEmpty() || !frmMain().BDAutConectado) return false;
    ConsultaPtr q;
    TransacaoPtr t;
    BD().FB_CriarQueryConexao(BD().FB_ConexaoAUTDaThread(), q, t);
    // One parameter per fueling: the list never becomes part of the statement's text.
    QStringList marcas;
    for (int i = 0; i < indexfields.size(); ++i) marcas << QStringLiteral(":ID%1").arg(i);
    q->definaSQL({QStringLiteral("update ABASTECIMENTOS set PGTO_PEND_CAIXA = :PGTO_PEND_CAIXA"),
                  QStringLiteral("where INDEXFIELD in (") + marcas.join(',') + ')'});
    q->parametro(QStringLiteral("PGTO_PEND_CAIXA"), caixa);
    for (int i = 0; i < indexfields.size(); ++i) q->parametro(QStringLiteral("ID%1").arg(i), indexfields[i]);
    return BD().FB_EXECSQLPROTECTED_Query(*q, *t);
}

void PainelBicos::FiltreBico(int32_t numero) {
    if (!lista) return;
    lista->Atualize(numero);
    lista->focalizeGrade();
}
