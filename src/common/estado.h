#pragma once
// The process-wide state that the main form holds for the whole run and that every area reads:
// folders, terminal identity, modes, database settings, the connected flags, and the logs, the
// network lock files and the processing window. Lower areas reach it through frmMain().
#include "common/trava_rede.h"
#include "common/valor.h"

#include <QByteArray>
#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Default password of the stations' databases. A setting: BDCONFIG.SET may give another.
inline constexpr const char* SenhaPadraoBancoDados = "quillbend";

struct ConfigBancoDados {
    QString Maquina;  // host; "LOCALHOST" with port 3050 means the database file in-process
    int Porta = 3050;
    QString Path;
    QString Usuario = QStringLiteral("SYSDBA");
    QString Senha = QString::fromLatin1(SenhaPadraoBancoDados);  // never logged nor shown
};

struct ConfigSistema {
    bool OleoAtivo = false;
    bool ManterCupomAberto = false;
    bool LeituraBombasAtiva = false;
    int32_t FuncionarioAfericao = 0;
};

enum class LuzConexao { Local, Server, Comm };

// The printer's non-fiscal totalizers: code, linked column and name of each, in the same order,
// and the codes of the withdrawal and supply totalizers.
struct TabelaNaoFiscaisECF {
    QStringList Codigos, Vinculados, Nomes;
    QString CodigoSangria, CodigoSuprimento;
};

// The processing window as the state drives it; the application installs the visible one.
class JanelaProcessamento {
public:
    virtual ~JanelaProcessamento() = default;
    virtual void abra(const QString& titulo, bool comBarra) = 0;
    virtual void feche() = 0;
    virtual void progresso(int posicao) = 0;
    virtual void progressoGeral(int posicao) = 0;
};

class EstadoMain : public QObject {
    Q_OBJECT
public:
    // Folders, each with a trailing separator.
    QString PastaPrograma, PastaDados, PastaPDV, PastaLog, PastaTemp, PastaShare;
    // The electronic documents' folder (DFE under the program folder).
    QString PastaDFe() const;

    int32_t NumeroPDV = 1;          // 1..998 on a till, 999 in the server modes
    QString NumeroSerieECF;
    QString VersaoSistema;
    QString NomeMaquina;
    QString UsuarioIdentificado;   // what the last dialog left for its caller
    int32_t FuncionarioLogado = 0;
    int32_t FuncionarioLogadoCodigoPemu = 0;
    QString UltimoErroSQL;
    QString VersaoFirebird;

    int PortaECF = 0;
    int16_t ModeloECF = 0;

    // Modes chosen at start.
    bool ModoServidor = false;
    bool ModoPV = false;
    bool ModoConsulta = false;
    bool ModoStandAlone = false;
    bool ModoFood = false;         // food-service mode, set by the start-up
    bool ModoDFeAtivo = false;     // SAT or NFC-e till
    bool ModoDFe() const { return ModoDFeAtivo; }

    bool BDLocalConectado = false, BDServerConectado = false, BDCommConectado = false,
         BDAutConectado = false;
    bool AbastecimentosViaBD = false;
    bool OPN_Em_Firebird = true;
    bool SangriaOpcoesAtivas = false, ColetaBiometricaAtiva = false;
    int PreVendaAtiva = 0;
    bool IntegracaoDotzAtiva = false, IntegracaoScannTechAtiva = false;
    // The partners that read the registries from the database (the data update copies them).
    bool IntegracaoPoynt = false, IntegracaoHabilis = false;
    // The promotions the partner gave the open sale: what it saved the customer and one line per
    // discounted item (stored with the issued document's access key).
    Valor DescontoPromocionalScannTech;
    QStringList DescontosScannTech;
    // The loyalty card of the sale in progress (typed, read, or given with the fueling).
    QString CartaoFidelidade;
    // The Lumbrex chain's loyalty (FIDELIDADE_LUMBREX.ON at start) and the last card registered in it.
    bool FidelidadeLumbrex = false;
    QString CartaoLumbrex;
    bool DebugPDVAtivo = false;    // the PDV debug marker is on
    bool TecladoBloqueado = false;
    // The on-screen keyboard is in use (the sales screen's touch command row turns it on and off).
    bool TecladoVirtualAtivo = false;
    // The till works with a touch screen: a pre-sale terminal, or the on-screen keyboard in use.
    // Dialogs that take text then dock the keyboard under their content.
    bool TelaToque() const { return ModoPV || TecladoVirtualAtivo; }

    // Modes and switches of the start, from the parameters file and the command line.
    bool ModoPVComanda = false;        // /PV or /COMANDA, with ModoPV
    bool ModoComanda = false;          // /COMANDA
    bool ModoSQLServer = false;        // /SQLSERVER
    bool ModoServidorArquivo = false;  // /SERVER
    bool ModoServidorImpressao = false;  // /SERVERIMP
    bool ModoProducao = false;         // /PROD
    bool ParametroConfig = false;      // /CONFIG
    int TipoDFe = 0;                   // 0 NF-e, 1 SAT, 2 NFC-e
    int TipoDFePadrao = 0;             // the terminal's own model, back before a customer is identified
    QString MaquinaEmissoraDFe;        // the name after /NFCE: or /SAT:
    int PortaTCPServidor = 7464;       // the PDV server's trigger listener (/TCP: after /SQLSERVER)
    int16_t ModeloImpressoraNF = 0;    // receipt printer model from its switch
    uint16_t PortaImpressoraNF = 0;    // n of COMn; 0 USB
    QString EnderecoImpressoraNF;      // IPv4 of a network printer
    bool ImpressaoPDF = false;         // /PDF
    bool ImpressoraNaLinhaDeComando = false;
    int32_t ModeloBematechNF = 7, ModeloUranoNF = 0;
    bool ECF_SwedaIFS9000I = false, ECF_BematechMP25 = false, ECF_Bematech4200 = false,
         ECF_SwedaIFS7000v16 = false, ECF_Itautec3EBR = false;
    bool ModoDebug = false;
    QString IdentificacaoPDV;          // names the start marker and per-terminal files
    // Marker files found at start.
    bool MouseTecladoSempre = false;   // MouseKeyboardAlways.ON
    bool DebugECFAtivo = false;        // DEBUG_ECF.ON
    bool DebugTransacaoSitef = false;  // DEBUG_TRANSACAOSITEF.ON
    bool ModoMultiplosCaixas = false;  // VCVSV.ON (and the consultation mode)
    bool ModoNFCe() const { return ModoDFeAtivo && TipoDFe == 2; }
    bool ModoSAT() const { return ModoDFeAtivo && TipoDFe == 1; }
    // True in the consultation mode; with avisar the operator is told that nothing may be
    // recorded on the fiscal printer.
    bool ModoSimplesConsulta(bool avisar);

    // Cash shifts: the terminal's copy identification, the shift it sells on (-1 none) with the
    // 600 bytes of its record (data/records/layouts_caixas.h), the first day whose coupons all
    // belong to shifts of the shift table (0 unknown), and whether a shift is still open (neither
    // closed nor deleted, by any station), which the cash area installs.
    int32_t IdTerminal = 0;
    int32_t CaixaAtual = -1;
    QByteArray RegCaixaAtual;
    int32_t DataInicioCaixasBD = 0;
    std::function<bool(int32_t turno)> TurnoAberto = [](int32_t) { return false; };

    ConfigSistema Config;
    ConfigBancoDados BancoLocal, BancoServer, BancoComm, BancoAut, BancoOleo;
    QString AutDiretorio;          // the pump-automation module's installation folder

    QColor CorSelecaoLista{255, 197, 138}, CorFonteSelecaoLista{Qt::black};

    // Fiscal printer (ECF): the port kept open, the line width, the sub-model switches of the
    // command line, and the tables the printer layer and the drivers read from the printer.
    bool PortaECFAberta = false;
    uint16_t ColunasECF = 40;
    bool ECF_MFD = false;                       // the printer keeps a management-report counter
    bool RelatoriosGerenciaisNomeados = false;
    // The PAF-ECF rules in force want the pumps linked to the automation (pump maintenances are
    // then registered only with it); set at start with the rules, off outside them.
    bool PAFExigeAutomacao = false;
    bool TEFDedicadaAtiva = false, TEFSelecaoTipo = false;
    QStringList IndicesAliquotasECF, AliquotasECF;  // "1" / "T18,00", same order
    QStringList FormasPagamentoECF_Numeros, FormasPagamentoECF_Nomes;
    QStringList RelatoriosGerenciaisECF_Indices, RelatoriosGerenciaisECF_Nomes;
    TabelaNaoFiscaisECF TotalizadoresNaoFiscaisECF;
    // The payment forms of the sale in progress and the amount paid with each (texts).
    QStringList FormasPagamentoVenda, ValoresFormasPagamentoVenda;

    // Receipt (non-fiscal) printer; its model, port and address come with the switches above.
    bool PortaImpressoraNFAberta = false, ImpressoraComGuilhotina = false;

    // The station's identification, as the settings give it.
    QString NomeFantasia, RazaoSocial, CNPJ, InscricaoEstadual, Logradouro, Bairro, Cidade, UF;

    // Thread ids: the main one set when the state is made, the workers' by themselves.
    quintptr IdThreadPrincipal = 0, IdThreadEmail = 0, IdThreadLink = 0, IdThreadDFe = 0, IdThreadPOS = 0;

    // Logs. Each appends to its file in the log folder and never fails the caller.
    void SystemLog(const QString& texto);
    void GravarLogNomeado(const QString& nome, const QString& mensagem);
    void BDLog(const QString& texto, bool mostrar);
    void DebugPDVLog(const QString& texto);
    // The monthly log, named by the month and year alone ("MM-YYYY.LOG").
    void GravarLogMensal(const QString& texto);
    void CaixaLog(int caixa, const QString& mensagem);
    // Registers whose log CaixaLog(0) writes to; the cash area installs the real list.
    std::function<QList<int>()> CaixasAbertos = [] { return QList<int>{}; };

    // MD5 of a file's content as 32 upper-case hex digits; empty when it cannot be read.
    static QString MD5DoTexto(const QString& arquivo);

    // Network locks (common/trava_rede.h): the control file NAME.CTL, in the data folder unless
    // the options name another, held open under an exclusive lock. False when another station
    // holds it (after the wait, when asked to wait) or the control file cannot be opened (the
    // reason goes to the system log).
    bool TravarArquivoControle(const QString& nome, const OpcoesTravaRede& opcoes = {});
    // Undoes one take of this thread; the lock ends with the last one.
    void LiberarArquivoControle(const QString& nome, const QString& pasta = {});
    // Waits while another open holds the file locked, up to 300 tries 200 ms apart with the
    // notice in the status line; true once it is free.
    bool AguardarLiberacaoArquivoRede(const QString& arquivo);

    void ProcessandoAbrir(const QString& titulo);
    void ProcessandoAbrirSemBarra(const QString& titulo);
    void ProcessandoFechar();
    void ProcessandoProgresso(int posicao);
    void ProcessandoProgressoGeral(int posicao);
    bool ProcessandoTeclaPressionada();
    void MarqueTeclaProcessamento() { teclaProcessamento_ = true; }
    void instaleJanelaProcessamento(JanelaProcessamento* janela) { janela_ = janela; }

    // The tills' alive row reports the last status text as the terminal's activity.
    QString StatusPDV;
    void MostrarStatus(const QString& texto) {
        StatusPDV = texto;
        emit statusMudou(texto);
    }
    // The communication icon, shown while a report goes to a printer.
    void MostrarComunicando(bool visivel) { emit comunicandoMudou(visivel); }
    void DesbloquearTeclado() { TecladoBloqueado = false; }
    void definaLuz(LuzConexao luz, bool conectado) { emit luzMudou(luz, conectado); }

    // Sets the folders from the program folder (DATA_SA instead of DATA in stand-alone mode).
    void definaPastas(const QString& pastaPrograma);

signals:
    void statusMudou(const QString& texto);
    void luzMudou(LuzConexao luz, bool conectado);
    void comunicandoMudou(bool visivel);

private:
    QString cabecalhoLog(const QDateTime& agora) const;
    JanelaProcessamento* janela_ = nullptr;
    bool teclaProcessamento_ = false;
};

EstadoMain& frmMain();
