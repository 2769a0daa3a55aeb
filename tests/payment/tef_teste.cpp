#include "payment/tef_teste.h"

#include "common/arquivo_texto.h"
#include "common/caminhos.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/valores.h"
#include "data/records/registros_ordenados.h"
#include "payment/estado_teste.h"
#include "payment/tef/clisitef.h"
#include "payment/tef/configuracao_tef.h"
#include "payment/tef/frmtefdedicada_dialogos.h"
#include "payment/tef/painel_tef.h"
#include "payment/tef/tef_dedicada.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/impfiscal.h"
#include "printers/simulador/ecf_simulado.h"
#include "registry/formas/formas_pagamento.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace {

void graveForma(int indice, const char* descricao, int tipo, int operacao, int comunicacao) {
    RegFormaPagamento r;
    LimpeRegistroFormaPagamento(r);
    r.grave<"INDEXFIELD">(indice);
    r.grave<"CODIGOPEMU">(indice);
    r.grave<"CODIGOID">(indice);
    r.grave<"DESCRICAO">(QString::fromLatin1(descricao));
    r.grave<"DESCRICAOFISCAL">(QString::fromLatin1(descricao));
    r.grave<"TIPO">(tipo);
    r.grave<"OPERACAO">(operacao);
    r.grave<"COMUNICACAO">(comunicacao);
    ASSERT_EQ(GraveFormaPagamento(r), ResultadoGravacao::Ok);
}

}  // namespace

ProgramaGerenciador::ProgramaGerenciador(const QString& pasta, const QString& req, const QString& resp) {
    processo_.start(QStringLiteral(PDV_TEF_DISCADO), {"--pasta", pasta, "--req", req, "--resp", resp});
    processo_.waitForStarted(5000);
    // Ready once it wrote its process number.
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(caminho(pasta, "GERENCIADOR.PID")) && t.elapsed() < 5000 && ativo()) QThread::msleep(2);
}

ProgramaGerenciador::~ProgramaGerenciador() { pare(); }

void ProgramaGerenciador::pare() {
    if (processo_.state() == QProcess::NotRunning) return;
    processo_.terminate();
    if (!processo_.waitForFinished(5000)) {
        processo_.kill();
        processo_.waitForFinished(2000);
    }
}

TEFTeste::TEFTeste() : relogio_(QDateTime(QDate(2024, 6, 11), QTime(10, 15, 0))) {
    instaleRelogio(&relogio_);
    instalePausaTEF([this](int ms) { relogio_.avance(ms); });
    instalePausaECF([this](int ms) { relogio_.avance(ms); });
    sitef_ = std::make_unique<CliSiTefSimulada>();
    instaleCliSiTef(sitef_.get());

    EstadoMain& e = frmMain();
    e.NumeroPDV = 1;
    e.NomeMaquina = QStringLiteral("CAIXA01");
    e.CNPJ = QStringLiteral("11.222.333/0001-81");
    e.ModoDFeAtivo = false;
    e.ImpressoraComGuilhotina = false;
    e.ModeloECF = 11;
    e.PortaECF = 1;
    e.PortaECFAberta = false;
    e.ColunasECF = 48;
    e.TEFDedicadaAtiva = true;
    estacao_.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\n");

    ConfiguracaoTEF& c = configuracaoTEF();
    c = ConfiguracaoTEF();
    c.SITEF_EnderecoIP = QStringLiteral("127.0.0.1");
    c.SITEF_CodigoLoja = QStringLiteral("00000000");
    c.SITEF_NumeroTerminal = QStringLiteral("PV000001");
    c.Timeout = 2;
    c.CopiasComprovante = 1;

    graveForma(FormaTef::Dinheiro, "DINHEIRO", 1, 0, 0);
    graveForma(FormaTef::DebitoTEF, "DEBITO TEF", 4, 2, 1);
    graveForma(FormaTef::CreditoTEF, "CREDITO TEF", 4, 1, 1);
    graveForma(FormaTef::TecbanTEF, "TECBAN TEF", 6, 0, 1);
    graveForma(FormaTef::Outros, "OUTROS", 7, 0, 1);
    graveForma(FormaTef::RedecardDebito, "REDECARD DEBITO", 4, 2, 2);
    graveForma(FormaTef::RedecardCredito, "REDECARD CREDITO", 4, 1, 2);
    graveForma(FormaTef::Visanet, "VISANET", 5, 0, 2);

    DescarteBemaFI32Simulada();
    ECFSimulado ecf(PastaECFSimulado());
    ecf.programaAliquota(Valor::deInteiro(18), false);
    for (const char* forma : {"DEBITO TEF", "CREDITO TEF", "TECBAN TEF", "REDECARD DEBITO", "REDECARD CREDITO"})
        ecf.programaFormaPagamento(QString::fromLatin1(forma));
    QFile::remove(caminho(PastaECFSimulado(), "JORNAL.TXT"));
}

TEFTeste::~TEFTeste() {
    gerenciador_.reset();
    TEFDedicadaStatusFechar();
    ImpFiscal_FechaPorta();
    DescarteBemaFI32Simulada();
    instaleCliSiTef(nullptr);
    instalePausaTEF(nullptr);
    instalePausaECF(nullptr);
    instaleRelogio(nullptr);
    servicosTEFDedicada() = ServicosTEFDedicadaPadrao();
    LimpeEstadoPagamento();
    configuracaoTEF() = ConfiguracaoTEF();
}

void TEFTeste::TearDown() {
    // No card number, expiry date or security code typed in a test may be anywhere on disk.
    QStringList procurados = sigilosos_;
    procurados << QString::fromLatin1(CartaoTeste);
    const QStringList achados = ArquivosComTexto(estacao_.pasta(), procurados);
    EXPECT_TRUE(achados.isEmpty()) << achados.join('\n').toStdString();
}

QString TfrmMyTimerDialogNome() { return QString::fromLatin1(TfrmMyTimerDialog::NomeForma); }

QString TextoDialogo(QDialog& dialogo) { return static_cast<TfrmMyTimerDialog&>(dialogo).logica().mensagem(); }

QStringList ArquivosComTexto(const QString& pasta, const QStringList& textos) {
    QStringList achados;
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString nome = it.next();
        QFile f(nome);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString conteudo = Codec::deWin1252(f.readAll());
        for (const QString& t : textos)
            if (conteudo.contains(t)) achados << nome + QStringLiteral(": ") + t;
    }
    return achados;
}

QStringList TEFTeste::linhas(const QString& arquivo) {
    QStringList l;
    CarregueArquivoTexto(arquivo, l);
    return l;
}

QStringList TEFTeste::impresso() const {
    QStringList r;
    for (const QString& l : linhas(caminho(PastaECFSimulado(), "JORNAL.TXT")))
        if (l.startsWith("IMP ")) r << l.mid(4).trimmed();
    return r;
}

QStringList TEFTeste::comandos() const {
    QStringList r;
    for (const QString& l : linhas(caminho(PastaECFSimulado(), "JORNAL.TXT")))
        if (l.startsWith("CMD ")) r << l.mid(4);
    return r;
}

int TEFTeste::coo() const {
    QString c;
    ImpFiscal_NumeroCupom(1, c);
    return c.toInt();
}

int TEFTeste::abraCupom(const QString& valor) {
    QString r;
    EXPECT_EQ(ImpFiscal_AbreCupom(1, {}, {}, {}, r), 0);
    EXPECT_EQ(ImpFiscal_VendeItemDepartamento(1, "1", "GASOLINA COMUM", "01", "1", false, valor, "UN", "0,00", false, "0,00",
                                              "0,00", 0, r),
              0);
    return coo();
}

void TEFTeste::fecheCupom(const QList<QPair<QString, QString>>& pagamentos) {
    QString r;
    ASSERT_EQ(ImpFiscal_IniciaFechamentoCupom(1, "0,00", r), 0);
    EstadoMain& e = frmMain();
    e.FormasPagamentoVenda.clear();
    e.ValoresFormasPagamentoVenda.clear();
    for (const auto& [forma, valor] : pagamentos) {
        ASSERT_EQ(ImpFiscal_EfetuaFormaPagamento(1, forma, valor, r), 0);
        e.FormasPagamentoVenda << forma;
        e.ValoresFormasPagamentoVenda << valor;
    }
    ASSERT_EQ(ImpFiscal_TerminaFechamentoCupom(1, {}, r), 0);
}

QStringList TEFTeste::jornalSiTef() const { return linhas(caminho(PastaSiTefSimulado(), "JORNAL.TXT")); }

QStringList TEFTeste::pendentes() const { return QDir(PastaSiTefTemp()).entryList(QDir::Files, QDir::Name); }

QStringList TEFTeste::tratados() const { return QDir(PastaSiTef()).entryList(QDir::Files, QDir::Name); }

void TEFTeste::escolhaOpcao(int linha) {
    operador_.conduza(TfrmTEFDedicada_MenuOpcoes::NomeForma, [linha](QDialog& d) {
        auto& menu = static_cast<TfrmTEFDedicada_MenuOpcoes&>(d).logica();
        menu.selecione(linha);
        EXPECT_TRUE(menu.Enter());
        return int(mrOk);
    });
}

void TEFTeste::digiteCampo(const QString& texto) {
    operador_.conduza(TfrmTEFDedicada_LeituraCampo::NomeForma, [texto](QDialog& d) {
        auto& campo = static_cast<TfrmTEFDedicada_LeituraCampo&>(d).logica();
        campo.digite(texto);
        EXPECT_TRUE(campo.Enter());
        return int(mrOk);
    });
}

void TEFTeste::espereDialogo(const QString& titulo, int resposta) {
    operador_.conduza(TfrmMyTimerDialog::NomeForma, [titulo, resposta](QDialog& d) {
        EXPECT_EQ(static_cast<TfrmMyTimerDialog&>(d).logica().titulo(), titulo);
        return resposta;
    });
}

QString TEFTeste::pastaGerenciador() const { return comBarra(caminho(estacao_.pasta(), "GERENCIADOR")); }

void TEFTeste::inicieGerenciador() {
    ConfiguracaoTEF& c = configuracaoTEF();
    c.TEFDiscadaAtiva = true;
    const GerenciadorTEF dial = GerenciadorFixo(2);
    QDir().mkpath(dial.req);
    QDir().mkpath(dial.resp);
    c.Redecard = GerenciadorTEF{true, dial.req, dial.resp};
    c.VisaNet = GerenciadorTEF{false, dial.req, dial.resp};
    c.TecBan = GerenciadorTEF{false, GerenciadorFixo(3).req, GerenciadorFixo(3).resp};
    gerenciador_ = std::make_unique<ProgramaGerenciador>(pastaGerenciador(), dial.req, dial.resp);
    ASSERT_TRUE(gerenciador_->ativo());
}

QList<TransacaoGerenciadorSimulado> TEFTeste::transacoesGerenciador() const {
    return TransacoesGerenciadorSimulado(pastaGerenciador());
}

bool TEFTeste::espereEstadoGerenciador(const QString& nsu, const QString& estado) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        for (const TransacaoGerenciadorSimulado& tr : transacoesGerenciador())
            if (tr.nsu == nsu && tr.estado == estado) return true;
        QThread::msleep(10);
    }
    return false;
}
