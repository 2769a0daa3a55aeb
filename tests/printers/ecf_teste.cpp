#include "printers/ecf_teste.h"

#include "common/caminhos.h"
#include "common/codec.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "data/records/arquivo_registros.h"
#include "printers/bemafi32_simulada.h"
#include "printers/configuracao_ecf.h"
#include "printers/documentos_nao_fiscais.h"
#include "printers/mp20fi.h"
#include "printers/convecf.h"
#include "printers/daruma32.h"
#include "printers/darumaframework.h"
#include "printers/dll32phi.h"
#include "printers/dllg2.h"
#include "printers/ecf_daruma_fs345.h"
#include "printers/ecf_daruma_fs600.h"
#include "printers/ecf_daruma_framework.h"
#include "printers/ecf_elgin_urano_th.h"
#include "printers/ecf_epson_tmt81fbii.h"
#include "printers/ecf_itautec_1eii.h"
#include "printers/ecf_itautec_v700.h"
#include "printers/ecf_schalter_v3.h"
#include "printers/ecf_sweda_ifs7000.h"
#include "printers/ecf_sweda_st100.h"
#include "printers/ecf_sweda_v100.h"
#include "printers/ecf_urano_fit_logger.h"
#include "printers/ecfapi.h"
#include "printers/elgin_dll.h"
#include "printers/interface_epson.h"
#include "printers/sersweda.h"
#include "printers/swecf.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

ProgramaSimulador::ProgramaSimulador(const QString& pasta, const QString& porta, bool termica)
    : ProgramaSimulador(pasta, porta, termica ? QStringLiteral("--termica") : QString()) {}

ProgramaSimulador::ProgramaSimulador(const QString& pasta, const QString& porta, const QString& dispositivo) {
    QStringList args;
    if (!dispositivo.isEmpty()) args << dispositivo;
    args << "--pasta" << pasta << "--porta" << porta;
    processo_.start(QStringLiteral(PDV_ECF_SIMULADOR), args);
    if (!processo_.waitForStarted(5000)) return;
    QElapsedTimer t;
    t.start();
    while (!QFileInfo::exists(porta) && t.elapsed() < 5000 && processo_.state() == QProcess::Running)
        QThread::msleep(2);
    ok_ = QFileInfo::exists(porta);
}

ProgramaSimulador::~ProgramaSimulador() { pare(); }

void ProgramaSimulador::pare() {
    if (processo_.state() == QProcess::NotRunning) return;
    processo_.terminate();
    if (!processo_.waitForFinished(5000)) {
        processo_.kill();
        processo_.waitForFinished(2000);
    }
}

void EspereAviso(OperadorRoteirizado& operador, const QString& titulo, const QString& texto) {
    operador.conduza(TfrmMyTimerDialog::NomeForma, [titulo, texto](QDialog& d) {
        auto& dialogo = static_cast<TfrmMyTimerDialog&>(d);
        EXPECT_EQ(dialogo.logica().titulo(), titulo);
        EXPECT_EQ(dialogo.logica().mensagem(), texto);
        return int(mrOk);
    });
}

void EsperePergunta(OperadorRoteirizado& operador, const QString& texto, int resposta) {
    (void)texto;
    operador.responda(resposta);
}

QStringList LinhasArquivo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList linhas = Codec::deWin1252(f.readAll()).split("\r\n");
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    return linhas;
}

EcfTeste::EcfTeste(uint16_t modelo) : relogio_(QDateTime::currentDateTime()), modelo_(modelo) {
    instaleRelogio(&relogio_);
    instalePausaECF([this](int ms) {
        pausas_ << ms;
        relogio_.avance(ms);
    });
    EstadoMain& e = frmMain();
    e.ModeloECF = int16_t(modelo);
    e.PortaECF = 1;
    e.PortaECFAberta = false;
    estacao_.escreva("CONFIG.INI", "[Impressora Fiscal - Configuracoes]\r\nPorta=1\r\nDispositivo=SIMULADOR\r\n");
    MP20FISerial::definaTempoLimite(400);
    DescarteBemaFI32Simulada();
    // The child of a death test uses the printer its parent prepared and started.
    if (!GTEST_FLAG_GET(internal_run_death_test).empty()) return;
    prepareImpressora();
    if (serial()) {
        programa_ = std::make_unique<ProgramaSimulador>(pastaECF(), caminho(pastaECF(), "COM1"));
        EXPECT_TRUE(programa_->ativo());
    }
}

EcfTeste::~EcfTeste() {
    ImpFiscal_FechaPorta();
    programa_.reset();
    DescarteBemaFI32Simulada();
    instalePausaECF(nullptr);
    instaleRelogio(nullptr);
    EstadoMain& e = frmMain();
    e.ModeloECF = 0;
    e.PortaECF = 0;
    e.PortaECFAberta = false;
    e.ECF_BematechMP25 = e.ECF_Bematech4200 = e.ECF_MFD = false;
    e.ModoDFeAtivo = e.ModoConsulta = e.TEFDedicadaAtiva = e.TEFSelecaoTipo = false;
    e.RelatoriosGerenciaisNomeados = false;
    e.IndicesAliquotasECF.clear();
    e.AliquotasECF.clear();
    e.FormasPagamentoECF_Numeros.clear();
    e.FormasPagamentoECF_Nomes.clear();
    e.RelatoriosGerenciaisECF_Indices.clear();
    e.RelatoriosGerenciaisECF_Nomes.clear();
    e.FormasPagamentoVenda.clear();
    e.ValoresFormasPagamentoVenda.clear();
}

QString EcfTeste::pastaECF() const { return PastaECFSimulado(); }

EstadoECFSimulado EcfTeste::estado() const { return ECFSimulado(pastaECF()).dados(); }

QStringList EcfTeste::impresso() const {
    QStringList r;
    for (const QString& l : LinhasArquivo(caminho(pastaECF(), "JORNAL.TXT")))
        if (l.startsWith("IMP ")) r << l.mid(4);
    return r;
}

QStringList EcfTeste::comandos() const {
    QStringList r;
    for (const QString& l : LinhasArquivo(caminho(pastaECF(), "JORNAL.TXT")))
        if (l.startsWith("CMD ")) r << l.mid(4);
    return r;
}

QStringList EcfTeste::jornalNovo() {
    const QStringList todas = LinhasArquivo(caminho(pastaECF(), "JORNAL.TXT"));
    const QStringList novas = todas.mid(jornalLido_);
    jornalLido_ = int(todas.size());
    return novas;
}

void EcfTeste::falhas(const ConfiguracaoFalhasECF& f) { ASSERT_TRUE(GraveFalhasECF(pastaECF(), f)); }

void EcfTeste::prepareImpressora() {
    ECFSimulado ecf(pastaECF());
    ecf.programaAliquota(Valor::deInteiro(18), false);
    ecf.programaAliquota(Valor::deInteiro(12), false);
    ecf.programaAliquota(Valor::deInteiro(5), true);
    ecf.programaFormaPagamento("Cartao");
    ecf.programaFormaPagamento("Cheque");
    ecf.nomeiaTotalizadorNaoFiscal(1, "RECEBIMENTO");
    QFile::remove(caminho(pastaECF(), "JORNAL.TXT"));
}

QString EcfTeste::arquivoRetorno(const QString& nome) const {
    QFile f(caminho(frmMain().PastaPrograma, nome));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return Codec::deWin1252(f.readAll());
}

bool EcfTeste::existeRetorno(const QString& nome) const {
    return QFile::exists(caminho(frmMain().PastaPrograma, nome));
}

QList<int> EcfTeste::documentosNaoFiscais() {
    QList<int> tipos;
    auto f = abraArquivoRegistros(ArquivoDocumentosNaoFiscais(), RegDocumentoNaoFiscal::Tamanho, ModoAbertura::Leitura);
    if (!f) return tipos;
    RegDocumentoNaoFiscal r;
    for (int64_t i = 0; i < f->quantidade(); ++i)
        if (f->posicione(i) && f->leia(r.dados())) tipos << int(r.leia<"TIPO">());
    return tipos;
}

void InstaleBibliotecasSimuladas() {
    instaleBibliotecaSwecf(nullptr);
    instaleBibliotecaECFAPI(nullptr);
    instaleBibliotecaECFITAAPI(nullptr);
    instaleBibliotecaDaruma32(nullptr);
    instaleBibliotecaSerSweda(nullptr);
    instaleBibliotecaSchalter(nullptr);
    instaleBibliotecaDarumaFramework(nullptr);
    instaleBibliotecaConvECF(nullptr);
    instaleBibliotecaEpsonFiscal(nullptr);
    instaleBibliotecaElgin(nullptr);
    instaleBibliotecaDLLG2(nullptr);
}

DriverECF* DriverDoModelo(uint16_t modelo) {
    switch (modelo) {
    case 2: return &DriverSwedaV100();
    case 5: return &DriverSwedaV03();
    case 7: return &DriverItautecV700();
    case 8: return &DriverDarumaFS345();
    case 9: return &DriverSwedaIFS7000();
    case 10: return &DriverItautec1EII();
    case 12: return &DriverSchalterV3();
    case 15: return &DriverDarumaFS600();
    case 16: return &DriverDarumaFramework();
    case 23: return &DriverSwedaST100();
    case 25: return &DriverEpsonTMT81FBII();
    case 27: return &DriverElginUranoTH();
    case 28: return &DriverUranoFitLogger();
    }
    return nullptr;
}
