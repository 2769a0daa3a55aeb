// Opening the sale document: the register and printer checks, the opening's note synced, the
// coupon opened on the printer, the header with its numbers written once in the open-document
// rows (a till stopped before that row commits leaves the printer's coupon to the next opening,
// which stores it cancelled from the note).
#include "coupon/abertura_cupom.h"

#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/config_ini.h"
#include "common/costuras.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/costuras_coupon.h"
#include "coupon/cupom_registros.h"
#include "coupon/estado_cupom.h"
#include "coupon/grande_total.h"
#include "coupon/grava_cupom.h"
#include "coupon/opn.h"
#include "coupon/venda_aberta.h"
#include "printers/dfe_tipos.h"
#include "printers/estado_impressora_fiscal.h"
#include "printers/impfiscal.h"
#include "registry/employees/funcionarios.h"

namespace {

void trace(const char* linha) { frmMain().DebugPDVLog(QString::fromLatin1(linha)); }

bool soDigitos(const QString& t) { return !t.isEmpty() && SoDigitos(t); }

uint16_t porta() { return uint16_t(frmMain().PortaECF); }

// Settings of the section the sales screen's options live in.

bool ligado(const QStringList& config, const char* chave) { return OpcaoVendasLigada(config, chave); }

void desfacaCabecalho(BufferDocumento& buffer) {
    // A header whose rows were not written would let the sale go on with nothing to recover
    // after a crash: the opening is undone, the printer coupon (if any) is found by the next
    // opening's check and cancelled.
    OPN_DeleteCupom(&buffer);
    buffer.BUFFER_LimpeCabecalho();
}

// The header of a new document, fields in the order the opening fills them.
RegCupom cabecalhoNovo(TelaVendasCupom* tela) {
    RegCupom reg;
    InicializeRegCupom(reg);
    reg.grave<"INDEXFIELD">(0);
    reg.grave<"DATA">(ReturnDataAtual());
    reg.grave<"HORA">(ReturnHoraAtual().left(5));
    reg.grave<"COD_CAIXA">(tela ? tela->caixa() : 0);
    reg.grave<"CANCELADO">(false);
    reg.grave<"NUMERO_COO">(tela && tela->modoContaCliente() ? -1 : 0);
    if (tela) {
        reg.grave<"CLIENTE_NOME">(tela->Cliente().left(50));
        reg.grave<"CPFCNPJ">(tela->CNPJ().left(20));
        reg.grave<"PLACA">(tela->Placa().left(8));
    }
    const QString odometro = tela ? tela->Odometro() : QString();
    reg.grave<"ODOMETRO">(soDigitos(odometro) ? TextoToInteiro(odometro) : -1);
    if (tela && tela->clienteIdentificado()) {
        reg.grave<"CLIENTE_COD">(tela->clienteCodigo());
        reg.grave<"CLIENTE_CODPEMU">(tela->clienteCodigoPemu());
        reg.grave<"ASSOCIADO_COD">(tela->clienteAssociado());
    } else {
        const int32_t semCliente = tela ? tela->clienteSemIdentificacao() : -1;
        reg.grave<"CLIENTE_COD">(semCliente);
        reg.grave<"CLIENTE_CODPEMU">(semCliente);
        reg.grave<"ASSOCIADO_COD">(0);
    }
    const int32_t vendedor = tela ? TextoToInteiro(tela->CodVendedor()) : 0;
    reg.grave<"VENDEDOR_COD">(vendedor != 0 ? ReturnIndexFuncionario_ByCodigo(vendedor) : -1);
    reg.grave<"TOTAL">(Valor());
    for (int k = 0; k < 4; ++k) {
        reg.grave<"FORMAPG_COD">(-1, k);
        reg.grave<"VALOR">(Valor(), k);
        reg.grave<"DATA_DEPOSITO">(QString(), k);
    }
    reg.grave<"NUMERO_CCF">(-1);
    reg.grave<"OPERADOR_CODPEMU">(Valor::deInteiro(tela ? tela->operadorCodigo() : 0));
    reg.grave<"NUMERO_SERIE_ECF">(frmMain().NumeroSerieECF.left(20));
    reg.grave<"IDCOPIA">(frmMain().NumeroPDV);
    QString ie = tela ? tela->IE() : QString();
    for (const char* c : {".", "/", "-", "(", ")"}) ie.remove(QLatin1String(c));
    reg.grave<"IE">(soDigitos(ie) ? TextoInteiroToValor(ie) : Valor::deInteiro(-1));
    return reg;
}

// The register may sell: found, not closed, no other station closing it.
bool caixaPermiteVenda(TelaVendasCupom* tela, BufferDocumento& buffer, int32_t caixa) {
    const SituacaoCaixaVenda s = tela ? tela->situacaoCaixa(caixa) : SituacaoCaixaSemTela();
    if (s.leituraFalhou) {
        AviseLeituraCaixaFalhou();
        return false;
    }
    if (!s.encontrado) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("O caixa atual foi ENCERRADO! Vendas NÃO serão permitidas!"));
        return false;
    }
    if (!s.dataFechamento.isEmpty()) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("O caixa atual foi ENCERRADO em ") + s.dataFechamento +
                                            QStringLiteral(" às ") + s.horaFechamento +
                                            QStringLiteral("! Vendas NÃO serão permitidas!"));
        return false;
    }
    if (!s.livreDeFechamento) {
        if (buffer.BUFFER_CupomFiscalAberto()) return false;
        if (tela) tela->volteListaCaixas();
        return false;
    }
    return true;
}

// The settings' identification requirements; false after the warning of the first one missing.
bool identificacaoExigidaPresente(const RegCupom& reg) {
    const ConfigAberturaCupom& cfg = configAberturaCupom();
    const auto recuse = [](const QString& texto) {
        TfrmMyTimerDialog::MostreAtencao(texto);
        return false;
    };
    if (cfg.ExigirNomeCliente && reg.leia<"CLIENTE_NOME">().size() < 3)
        return recuse(QStringLiteral(
            "ATENÇÃO\r\rO sistema está configurado para EXIGIR o preenchiemnto do NOME DO CLIENTE, com pelo menos 3 "
            "caracteres.\rTecle F10 para acessar a tela de identificação!"));
    if (cfg.ExigirIdentificacaoVeiculo && QString(reg.leia<"PLACA">()).remove(' ').size() < 3)
        return recuse(QStringLiteral(
            "ATENÇÃO\r\rO sistema está configurado para EXIGIR a identificação do veículo abastecido (placa, prefixo, "
            "etc).\rTecle F10 para acessar a tela de identificação!"));
    if (cfg.ExigirCPFCNPJ && !CPFCNPJValido(reg.leia<"CPFCNPJ">()))
        return recuse(QStringLiteral(
            "ATENÇÃO\r\rO sistema está configurado para EXIGIR o preenchimento de um CPF/CNPJ válido para o "
            "consumidor.\rTecle F10 para acessar a tela de identificação!"));
    return true;
}

// The coupon opened on the printer; false after the messages.
bool abraNaImpressora(TelaVendasCupom* tela) {
    const ConfigAberturaCupom& cfg = configAberturaCupom();
    trace("ANTES frmVendas_Main.StComunicando(1);");
    StComunicando(tela, 1);
    if (!ECF_AbraDiaFiscal(tela)) {
        StComunicando(tela, 0);
        return false;
    }
    QString nome;
    if (tela) {
        nome = cfg.UsarNomeClienteIdentificado && tela->clienteIdentificado() ? tela->clienteNome()
                                                                              : tela->Cliente().trimmed();
        if (tela->clienteIdentificado() && cfg.AdicionarCodigoCliente) nome += '.' + tela->clienteIdentificacao();
    }
    const QString cnpj = tela ? tela->CNPJ() : QString();
    const QString documento = CPFCNPJValido(cnpj) ? ReturnSoDigitos(FormateCPFCNPJ(cnpj)) : QString();
    const QString endereco = tela ? tela->Info().trimmed() : QString();
    if (tela) tela->limpeInfo();
    QString retorno;
    const uint16_t codigo = ImpFiscal_AbreCupom(porta(), documento, nome, endereco, retorno);
    if (codigo != 0) {
        if (tela) tela->habiliteBtnOpen();
        StComunicando(tela, 0);
        ECF_TrateRetorno(retorno, tela);
        ImpFiscal_MostraErro(codigo);
        return false;
    }
    if (ECF_TrateRetorno(retorno, tela)) return true;
    // The printer answered and refused: the coupon it may hold is not this opening's.
    AberturaResolvida();
    StComunicando(tela, 0);
    if (tela) tela->habiliteBtnOpen();
    QString mensagem = QStringLiteral("Cupom fiscal não pode ser aberto!");
    if (frmMain().ModeloECF != ModeloECFCupom::AbreDia) {
        QString data;
        if (ImpFiscal_DataHoraReducao(porta(), data) == 0 && DataValida(data) &&
            DataToDiaSerial(data) >= ReturnDiaSerialHoje())
            mensagem = QStringLiteral("ATENÇÃO:\r\rÚltima \"Redução Z\" realizada em ") + data + QStringLiteral("!") +
                       QStringLiteral("\r") + QStringLiteral("Cupom só poderá ser aberto após as 00:00hs!");
    }
    MostreMensagem(mensagem);
    return false;
}

// The last opening's note, when still pending, settled before a new one takes its place: a printer
// that holds no coupon settles it; one that holds a coupon leaves it to ECF_VerifiqueCupomTravado
// (false, no message); a printer that cannot say is a failure told.
bool anteriorResolvida(TelaVendasCupom* tela) {
    if (!AberturaPendente()) return true;
    bool aberto = false;
    StComunicando(tela, 1);
    const uint16_t r = ImpFiscal_CupomFiscalAberto(porta(), aberto);
    StComunicando(tela, 0);
    if (r != 0) {
        if (tela) tela->habiliteBtnOpen();
        ImpFiscal_MostraErro(r);
        return false;
    }
    if (aberto) return false;
    AberturaResolvida();
    return true;
}

// A number the printer did not give: the terminal's last stored coupon plus one, logged.
int32_t numeroDoUltimoCupom(int32_t idCopia, bool ccf, const QString& arquivoLog, const QString& linhaLog) {
    RegCupom ultimo;
    int32_t numero = 0;
    if (ReturnUltimoCupom_ByPDV(idCopia, ultimo))
        numero = (ccf ? ultimo.leia<"NUMERO_CCF">() : ultimo.leia<"NUMERO_COO">()) + 1;
    anexeLinhas(caminho(frmMain().PastaLog, arquivoLog),
                {ReturnDataAtual() + QStringLiteral(" - ") + ReturnHoraAtual(), linhaLog,
                 QStringLiteral("    ASSUMINDO NUMERO ") + QString::number(numero), QStringLiteral(" ")});
    return numero;
}

const QString LogNumeroCupom = QStringLiteral("LEITURA NUMERO CUPOM FISCAL.LOG");

// A number text of the printer: blanks and NUL characters out.
int32_t numeroDoTexto(QString texto) {
    texto = texto.trimmed();
    texto.remove(QChar(0));
    texto.remove(QStringLiteral("#0"));
    return TextoToInteiro(texto.trimmed());
}

// Automatic emission: three silent readings, then the last stored coupon.
int32_t numeroEmissaoAutomatica(TelaVendasCupom* tela, bool ccf) {
    EstadoMain& m = frmMain();
    if (m.ModeloECF == ModeloECFCupom::SemImpressora) return ReturnNovoIndexFieldCupom();
    if (m.PortaECF == 0 && tela && tela->temNumDoc()) return 0;
    for (int i = 0; i < 3; ++i) {
        QString texto;
        if (ccf) ImpFiscal_ContadorCupomFiscal(porta(), texto);
        else ImpFiscal_NumeroCupom(porta(), texto);
        if (const int32_t n = numeroDoTexto(texto); n > 0) return n;
    }
    return ccf ? numeroDoUltimoCupom(m.NumeroPDV, true, QStringLiteral("LEITURA NUMERO CCF.LOG"),
                                     QStringLiteral("    EMISSAO AUTOMATICA: NAO FOI POSSIVEL OBTER O NUMERO DO CCF "
                                                    "ATRAVES DO ECF!"))
               : numeroDoUltimoCupom(m.NumeroPDV, false, LogNumeroCupom,
                                     QStringLiteral("    EMISSAO AUTOMATICA: NAO FOI POSSIVEL OBTER O NUMERO DO CUPOM "
                                                    "FISCAL ATRAVES DO ECF!"));
}

}  // namespace

ConfigAberturaCupom& configAberturaCupom() {
    static ConfigAberturaCupom config;
    return config;
}

void carregueConfigAberturaCupom(const QStringList& config) {
    ConfigAberturaCupom c;
    c.ExigirNomeCliente = ligado(config, "Exigir nome do cliente na abertura do cupom fiscal");
    c.ExigirIdentificacaoVeiculo = ligado(config, "Exigir identificacao do veiculo na abertura do cupom fiscal");
    c.ExigirCPFCNPJ = ligado(config, "Exigir CPF/CNPJ do consumidor na abertura do cupom fiscal");
    c.UsarNomeClienteIdentificado = ligado(config, "Imprimir no cupom fiscal o nome do cliente identificado");
    c.AdicionarCodigoCliente = ligado(config, "Imprimir no cupom fiscal o codigo de identificacao do cliente");
    c.ParceiroCashbackAtivo = ligado(config, "Parceiro cashback ativo");
    c.ParceiroCashbackIdentificacao = ligado(config, "Parceiro cashback identificar consumidor na abertura");
    c.SubTotalLocal = ligado(config, "Calcular subtotal do cupom fiscal no PDV");
    c.VendasNoDiaDoCaixa = ligado(config, "Permitir vendas apenas no dia de abertura do caixa");
    configAberturaCupom() = c;
}

bool ConfiraNumeroSerieECF() {
    EstadoMain& e = frmMain();
    if (e.PortaECF <= 0 || e.ModoDFe()) return true;
    QString serie;
    if (ImpFiscal_NumeroSerie(uint16_t(e.PortaECF), serie) != 0 || serie.trimmed().isEmpty()) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral(
            "Erro ao verificar número de série do ECF conectado ao computador! Verifique se o ECF está ligado e ON-LINE "
            "e tente novamente!"));
        return false;
    }
    serie = serie.trimmed();
    if (e.NumeroSerieECF.trimmed().isEmpty()) {
        e.NumeroSerieECF = serie;
        return true;
    }
    if (serie == e.NumeroSerieECF.trimmed()) return true;
    // Another printer behind the port: its coupons would be stored under the serial of the first.
    TfrmMyTimerDialog::MostreInformacao(QStringLiteral("ATENÇÃO\r\rO ECF conectado ao computador (número de série \"") +
                                        serie + QStringLiteral("\") não é o ECF em uso por este PDV (\"") +
                                        e.NumeroSerieECF.trimmed() +
                                        QStringLiteral("\"). Verifique o equipamento e reinicie o sistema!"));
    return false;
}

void DateCupomAgora(RegCupom& reg) {
    const QDateTime agora = relogio().agora();
    const QString data = agora.toString(QStringLiteral("dd/MM/yyyy"));
    reg.grave<"DATA">(data);
    reg.grave<"HORA">(agora.toString(QStringLiteral("HH:mm")));
    if (frmMain().PortaECF == 0) reg.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(data)).left(6));
}

void InicializeRegCupom(RegCupom& reg) {
    reg.limpe();
    reg.grave<"CANCELADO">(false);
    reg.grave<"NUMERO_SERIE_ECF">(frmMain().NumeroSerieECF.left(20));
}

bool AbrirCupom(TelaVendasCupom& tela, BufferDocumento& buffer) { return AbrirCupom(&tela, buffer); }

bool AbrirCupom(TelaVendasCupom* tela, BufferDocumento& buffer) {
    EstadoMain& m = frmMain();
    EstadoCupom& ec = estadoCupom();
    const ConfigAberturaCupom& cfg = configAberturaCupom();
    trace("*****>frmVendas_MAIN.AbrirCupom : Boolean;");
    m.DebugPDVLog(QStringLiteral("IMPRESSORACOM:=") + QString::number(m.PortaECF));
    trace("ANTES If Not frmMain.CheckNumeroSerieECF Then");
    if (tela) tela->limpeTextosParceiro();
    trace("ANTES If Not PAF_VerifiqueGrandeTotal Then Begin");
    PAF_VerifiqueGrandeTotal();
    // The consumption-average window is not in this version: there is none to close here.

    RegCupom reg = cabecalhoNovo(tela);
    trace("ANTES If not frmCaixas_Abertos.ReturnCaixaTotal_ByCod(CaixaAbertoREG, Reg.Caixa) Then Begin");
    if (!m.ModoComanda && !caixaPermiteVenda(tela, buffer, reg.leia<"COD_CAIXA">())) return false;
    if (!identificacaoExigidaPresente(reg)) return false;
    if (tela && !m.ModoProducao && !m.ModoServidorImpressao && !m.ModoComanda && !tela->vendaSemIdentificacaoParceiro() &&
        cfg.ParceiroCashbackAtivo && cfg.ParceiroCashbackIdentificacao)
        tela->identifiqueParceiroCashback();

    const bool dfe = tela ? tela->vendaDFe() : m.ModoDFe();
    if (m.PortaECF > 0 && !anteriorResolvida(tela)) return false;
    // The sale's identity, with the header when a printer is to open the coupon: the printer's
    // coupon is never without a synced note of it, and without that note the printer is not asked.
    // A document stored under no number of the printer's is noted as such (-1): only a coupon of
    // the printer's own is stored from the note.
    const bool cupomDaImpressora = !m.ModoComanda && !dfe &&
                                   !(tela && (tela->modoContaCliente() || tela->modoSerieD() || tela->modoNFe() ||
                                              tela->transposicaoEstoqueVisivel()));
    RegCupom nota = reg;
    if (!cupomDaImpressora) nota.grave<"NUMERO_COO">(-1);
    const int32_t venda = InicieVendaAberta(m.PortaECF > 0 ? &nota : nullptr);
    if (venda == 0 && m.PortaECF > 0) {
        MostreMensagem(QStringLiteral("Erro ao gravar a identificação da venda em ") + ArquivoVendaAberta() +
                       QStringLiteral("! Verifique o espaço disponível e restrições de acesso do Sistema Operacional!"));
        return false;
    }
    trace("ANTES If frmMain.ImpressoraCOM>0 Then Begin");
    if (m.PortaECF > 0 && !abraNaImpressora(tela)) return false;
    StComunicando(tela, 0);
    trace("ANTES frmVendas_Main.OPN_DeleteCodigosQEVO;");
    OPN_DeleteCodigosQEVO();
    int32_t coo = 0;
    trace("ANTES If frmMain.ImpressoraCOM>0 Then Begin");
    if (m.PortaECF > 0)
        for (int i = 0; i < 4 && coo <= 0; ++i) coo = ReturnNumeroCupom(tela);
    trace("ANTES If frmMain.ImpressoraCOM>0 Then Begin");
    if (m.ModoComanda) {
        coo = 0;
    } else if (coo <= 0 && !dfe) {
        coo = numeroDoUltimoCupom(reg.leia<"IDCOPIA">(), false, LogNumeroCupom,
                                  QStringLiteral("    NAO FOI POSSIVEL OBTER O NUMERO DO CUPOM FISCAL ATRAVES DO ECF!"));
    }
    int32_t ccf = 0;
    if (m.PortaECF > 0)
        for (int i = 0; i < 4 && ccf <= 0; ++i) ccf = ReturnNumeroCCF(tela);
    if (ccf <= 0) ccf = coo;

    reg.grave<"NUMERO_CCF">(ccf);
    reg.grave<"NUMERO_COO">(coo);
    if (tela) {
        tela->mostreCupomNumero(IntToStrZeros(8, coo));
        ECF_ExibaStatus();
        // The number as the screen shows it is the document's number.
        const QString naTela = tela->CupomNumero().trimmed();
        if (!naTela.isEmpty()) reg.grave<"NUMERO_COO">(TextoToInteiro(naTela));
    }
    if (tela && tela->modoContaCliente()) {
        reg.grave<"NUMERO_COO">(-1);
        reg.grave<"NUMERO_CCF">(-1);
    }
    if (tela && tela->modoSerieD()) {
        reg.grave<"NUMERO_COO">(-1);
        reg.grave<"NUMERO_CCF">(SentinelaCCF::SerieD);
    }
    if (tela && tela->modoNFe()) {
        reg.grave<"NUMERO_COO">(-1);
        reg.grave<"NUMERO_CCF">(SentinelaCCF::NFeDoCupom);
    }
    // An electronic document has no number until it is issued; 0, not -1, which would read as a
    // free header slot.
    if (dfe) {
        reg.grave<"NUMERO_COO">(0);
        reg.grave<"NUMERO_CCF">(-DFe_ModeloDoTipo(uint8_t(tela ? tela->tipoDFeVenda() : m.TipoDFe)));
    }
    if (tela && tela->transposicaoEstoqueVisivel()) reg.grave<"NUMERO_CCF">(SentinelaCCF::TransposicaoEstoque);

    // Read once per screen from a printer, whose day changes only at its Z; without one the day is
    // the sale's own, read again at every sale (the clock may have been put back meanwhile).
    if (!tela || !tela->contadoresLidos || m.PortaECF == 0) {
        ECF_AtualizeContadores();
        if (tela && m.PortaECF > 0 && estadoImpressoraFiscal().DataMovimentoECFValida && ec.NumeroReducaoECFValida)
            tela->contadoresLidos = true;
    }
    reg.grave<"DATA_MOVIMENTO">(QString::number(estadoImpressoraFiscal().DataMovimentoECF).left(6));
    if (m.PortaECF == 0) reg.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(reg.leia<"DATA">())).left(6));
    reg.grave<"NUMERO_REDUCAO">(QString::number(ec.NumeroReducaoECF).left(4));

    // One row, once its numbers are known: a header without them is taken for none by the start's
    // recovery and by the next opening alike.
    trace("ANTES If Not frmVendas_Main.OPN_RewriteCupom(Reg) Then Begin");
    if (!OPN_RewriteCupom(buffer, reg)) {
        desfacaCabecalho(buffer);
        TfrmMyTimerDialog::MostreDialogo(
            QStringLiteral("ERRO EM DISCO"),
            QStringLiteral("Erro em disco ao criar arquivo temporário para abertura do cupom fiscal! Verifique o "
                           "espaço disponível e restrições de acesso do Sistema Operacional! Se o problema persistir, "
                           "entre em contato com o suporte técnico!"),
            bdOk, mrOk, 0, 10, mrOk);
        return false;
    }
    AberturaResolvida(venda);
    if (tela) tela->telaVendendo(coo);
    return true;
}

int32_t ReturnNumeroCupom(TelaVendasCupom* tela) {
    EstadoMain& m = frmMain();
    if (m.ModeloECF == ModeloECFCupom::SemImpressora) return ReturnNovoIndexFieldCupom();
    QString texto;
    if (m.PortaECF == 0 && tela && tela->temNumDoc()) texto = tela->NumDoc();
    if (tela) {
        const QString naTela = tela->CupomNumero().trimmed();
        if (NumeroInteiroValido(naTela) && TextoToInteiro(naTela) > 0) return TextoToInteiro(naTela);
    }
    if (m.PortaECF > 0) {
        StComunicando(tela, 1);
        const uint16_t r = ImpFiscal_NumeroCupom(porta(), texto);
        StComunicando(tela, 0);
        if (r != 0) {
            ImpFiscal_MostraErro(r);
            return 0;
        }
    }
    return numeroDoTexto(texto);
}

int32_t ReturnNumeroCupomEA(TelaVendasCupom* tela) { return numeroEmissaoAutomatica(tela, false); }
int32_t ReturnNumeroCCF(TelaVendasCupom* tela) { return numeroEmissaoAutomatica(tela, true); }

void ECF_AtualizeContadores() {
    EstadoMain& m = frmMain();
    EstadoCupom& ec = estadoCupom();
    if (m.PortaECF == 0) {
        estadoImpressoraFiscal().DataMovimentoECFValida = true;
        estadoImpressoraFiscal().DataMovimentoECF = ReturnDiaSerialHoje();
        return;
    }
    estadoImpressoraFiscal().DataMovimentoECFValida = true;
    QString data;
    if (ImpFiscal_DataMovimento(porta(), data) != 0) {
        data = ReturnDataAtual();
        estadoImpressoraFiscal().DataMovimentoECFValida = false;
    }
    estadoImpressoraFiscal().DataMovimentoECF = DataToDiaSerial(data);
    ec.NumeroReducaoECFValida = true;
    int32_t reducoes = 0;
    ImpFiscal_NumeroReducoes(porta(), reducoes);
    if (reducoes > 0) {
        ec.NumeroReducaoECF = reducoes + 1;
    } else {
        ec.NumeroReducaoECF = 0;
        ec.NumeroReducaoECFValida = false;
    }
}

void ImprimaComprovanteNetPoints(const QString& texto, TelaVendasCupom*) {
    if (texto.isEmpty()) return;
    QStringList linhas = QString(texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty()) linhas.removeLast();
    if (linhas.isEmpty()) return;
    EstadoMain& m = frmMain();
    m.MostrarStatus(QStringLiteral("Imprimindo comprovante de transação NetPoints, aguarde..."));
    QString mensagem;
    const uint16_t r = ImprimaRelatorioGerencial(porta(), linhas, 1, mensagem);
    if (r != 0 && m.PortaECF > 0) ImpFiscal_MostraErro(r);
    m.MostrarStatus(QString());
}
