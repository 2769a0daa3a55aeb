#include "exchange/opcoes_gerais.h"

#include "cash/movimentos/sangrias.h"
#include "common/arquivos_opcoes.h"
#include "common/texto.h"
#include "food/food_cfg.h"

#include <algorithm>

OpcoesGerais& opcoesGerais() {
    static OpcoesGerais o;
    return o;
}

OpcoesPOS& opcoesPOS() {
    static OpcoesPOS o;
    return o;
}

namespace {

void restaureGerais(OpcoesGerais& o) {
    const OpcoesGerais anterior = o;
    o = OpcoesGerais();
    o.DepositoSaqueCartao = anterior.DepositoSaqueCartao;
    o.SaquesHabilitados = anterior.SaquesHabilitados;
    o.DataRecebimentoFixa = anterior.DataRecebimentoFixa;
    o.ImpressaoGrafica = anterior.ImpressaoGrafica;
    o.PrecoVendaComTabelaEspecial = anterior.PrecoVendaComTabelaEspecial;
    o.MultiplasFormasPrecoEspecial = anterior.MultiplasFormasPrecoEspecial;
    o.TecladoComandaVisivel = anterior.TecladoComandaVisivel;
    o.MedicaoSoTanquesDoCaixa = anterior.MedicaoSoTanquesDoCaixa;
    o.SolicitarLocalEntrega = anterior.SolicitarLocalEntrega;
    o.MinutosAtualizarMix = anterior.MinutosAtualizarMix;
    o.ValeCompraPrecoEspecial = anterior.ValeCompraPrecoEspecial;
}

void restaurePOS(OpcoesPOS& o) {
    const OpcoesPOS padrao;
    o.FormaPadraoDebito = padrao.FormaPadraoDebito;
    o.FormaPadraoCredito = padrao.FormaPadraoCredito;
    o.FormaCupomDebito = padrao.FormaCupomDebito;
    o.FormaCupomCredito = padrao.FormaCupomCredito;
    o.FormaPrecoEspecialDebito = padrao.FormaPrecoEspecialDebito;
    o.FormaPrecoEspecialCredito = padrao.FormaPrecoEspecialCredito;
    o.EnderecoServidorPHP = padrao.EnderecoServidorPHP;
    o.AbastecimentosPorVendedor = padrao.AbastecimentosPorVendedor;
    o.FormasReservadasPOS = padrao.FormasReservadasPOS;
    o.GerentePagamentoAvulso = padrao.GerentePagamentoAvulso;
    o.PagamentoComPreset = padrao.PagamentoComPreset;
    o.MudarPrecoBomba = padrao.MudarPrecoBomba;
}

bool temDigito(const QString& t) {
    return std::any_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

}  // namespace

bool CarregueOpcoesGerais() {
    OpcoesGerais& g = opcoesGerais();
    OpcoesPOS& p = opcoesPOS();
    restaureGerais(g);
    restaurePOS(p);
    // What the food area reads follows every load, also one that finds no file.
    struct Publique {
        const OpcoesGerais& g;
        ~Publique() {
            opcoesGeraisFood().SolicitarLocalEntrega = g.SolicitarLocalEntrega;
            opcoesGeraisFood().DefinicoesContaNaAberturaMesa = g.DefinicoesContaNaAberturaMesa;
        }
    } publique{g};
    const LeituraOpcoes l = CarregueArquivoOpcoes(QStringLiteral("WC6169779.PEMU"));
    if (!l.lido() || l.linhas.isEmpty()) return false;
    const auto v = [&](const char* chave) { return ValorOpcao(l.linhas, QString::fromLatin1(chave)); };
    const auto n = [&](const char* chave) { return int(OpcaoInteiro(v(chave))); };
    g.BonificacaoSoClientesCadastrados = OpcaoIgualT(v("OP67_BonificacoesEXCLUSIVAMENTEClientesCadastrados="));
    g.ControleAvancadoCheques = OpcaoIgualT(v("OP75_ATIVARCONTROLEAVANCADONORECEBIMENTODECHEQUES="));
    g.DepositoSaqueCartao = OpcaoTF(v("OP76_ATIVARDEPSAQ="));
    g.SaquesHabilitados = OpcaoTF(v("OP76_OPERACOESDESAQUE_HABILITADAS="));
    g.PortaPingCOMM = n("OP43_COMM_PORTA_PING=");
    g.TurnosFechamentoSemPendencia = v("OP13_LISTATURNOS_FECHAMENTO_OBRIGATORIO_SEM_PENDENCIA=").left(255);
    g.UltimaSangria = OpcaoInteiro(v("SANGRIA_ULTIMO_NUMERO_REGISTRADO="));
    g.UltimaColeta = OpcaoInteiro(v("COLETA_ULTIMO_NUMERO_REGISTRADO="));
    AjusteGeradoresSangria(g.UltimaSangria, g.UltimaColeta);
    p.FormaPadraoDebito = n("VERUZID_FORMAPGPADRAO_DEBITO=");
    p.FormaPadraoCredito = n("VERUZID_FORMAPGPADRAO_CREDITO=");
    p.FormaCupomDebito = n("VERUZID_PGTOCUPOM_DEBITO=");
    p.FormaCupomCredito = n("VERUZID_PGTOCUPOM_CREDITO=");
    p.FormaPrecoEspecialDebito = n("VERUZID_PRECOESPECIAL_DEBITO=");
    p.FormaPrecoEspecialCredito = n("VERUZID_PRECOESPECIAL_CREDITO=");
    p.EnderecoServidorPHP = v("VERUZID_ENDERECOSERVIDOR_PHP=").left(255);
    p.AbastecimentosPorVendedor = std::clamp(n("VERUZID_QDEABASTECIMENTOS_VENDEDOR="), 1, 7);
    p.FormasReservadasPOS = OpcaoIgualT(v("VERUZID_FORMASPGDEFINIDAS_NAOPODEMSERUSADASNOPDV="));
    p.MinutosAbastecimentosTerminados = n("VERUZID_LISTARABASTECIMENTOS_TERMINADOS_HA=");
    if (p.MinutosAbastecimentosTerminados < 0) p.MinutosAbastecimentosTerminados = 60;
    p.CodigosGerente = v("VERUZID_CODIGOSPEMU_ACESSOGERENTE=").left(255);
    p.GerenteTEFAdministrativo = OpcaoIgualT(v("VERUZID_SOGERENTE_TEFADMINISTRATIVO="));
    p.GerenteEncerrantes = OpcaoIgualT(v("VERUZID_SOGERENTE_POSICAOENCERRANTES="));
    p.GerenteResumoVendedor = OpcaoIgualT(v("VERUZID_SOGERENTE_RESUMOVENDEDOR="));
    p.GerenteResumoPOS = OpcaoIgualT(v("VERUZID_SOGERENTE_RESUMOPOS="));
    p.GerentePagamentoAvulso = OpcaoSalvoF(v("VERUZID_SOGERENTE_PAGAMENTOAVULSO="));
    p.GerenteSaldo = OpcaoIgualT(v("VERUZID_SOGERENTE_EXIBICAOSALDOATUAL="));
    p.GerenteLimiteCredito = OpcaoIgualT(v("VERUZID_SOGERENTE_EXIBICAOLIMITECREDITO="));
    p.GerenteVendaCorrentista = OpcaoIgualT(v("VERUZID_SOGERENTE_VENDAPARACORRENTISTA="));
    p.PagamentoComPreset = OpcaoSalvoF(v("VERUZID_PAGAMENTO_COM_PRESET="));
    p.MudarPrecoBomba = OpcaoIgualT(v("VERUZID_MUDANCA_PPL_BOMBA_PRECO_DIFERENCIADO="));
    p.GerenteCreditoParcelado = OpcaoIgualT(v("VERUZID_SOGERENTE_PGTOCUPOM_CREDITO_PARCELADO="));
    p.GerenteEncerramento = OpcaoSalvoF(v("VERUZID_SOGERENTE_ENCERRAMENTOPOS="));
    p.SemDinheiro = OpcaoIgualT(v("VERUZID_DESABILITAR_DINHEIRO="));
    p.SemAvulso = OpcaoIgualT(v("VERUZID_DESABILITAR_AVULSO="));
    p.SemLoginCartao = OpcaoIgualT(v("VERUZID_DESABILITAR_LOGIN_VIA_CARTAO="));
    p.SemPagamentoDirecionado = OpcaoIgualT(v("VERUZID_DESABILITAR_TELA_PAGAMENTO_DIRECIONADO="));
    p.ImprimirCFe = OpcaoIgualT(v("VERUZID_IMPRESSAOCFE_HABILITAR="));
    p.TipoDANFE = n("VERUZID_IMPRESSAOCFE_TIPODANFE=") == 1 ? 1 : 0;
    const QString bicos = TireEspacos(v("VERUZID_VENDAPORBICO_BICOS=")).left(255);
    p.BicosVendaPorBico = temDigito(bicos) ? bicos : QString();
    p.ViaIdentificada = OpcaoSalvoF(v("VERUZID_VIA_IDENTIFICADA="));
    g.DataRecebimentoFixa = OpcaoTF(v("OP8_NAO_PERMITIR_EDICAO_DATARECEBIMENTO_VARIAVELPDV="));
    g.DetalharICMSST = OpcaoTF(v("OP9_DetalharICMSST="));
    g.ArtigoICMSST = v("OP9_ArtigoICMSST=");
    g.ConflitoKitProduto = int(int16_t(n("OP89_ConflitoKitProduto=")));
    g.VigenciaKits = OpcaoTF(v("OP89_HabilitarVigencia="));
    const Valor variacao = OpcaoValor(v("OP19_VariacaoMaximaPrecoCombustivelPDV="));
    g.VariacaoMaximaPrecoCombustivel = variacao > Valor() ? variacao : Valor::deInteiro(10);
    g.BloquearCombustivelSemRFID = OpcaoSalvoF(v("OP19_BLOQUEARVENDACOMBUSTIVEISSEMRFIDASSOCIADO="));
    g.LimitarSangriaAoRecebido = OpcaoIgualT(v("OP19_LIMITARVALORSANGRIAAOTOTALRECEBIMENTODOCAIXA="));
    if (OpcaoIgualT(v("OP19_HABILITARIMPRESSAOMODOGRAFICO="))) g.ImpressaoGrafica = true;
    g.PrecoVendaComTabelaEspecial = OpcaoIgualT(v("OP19_AtivarPrecoVendaDoCombustivelQuandoTabelaPrecoEspecial="));
    g.AnalisePrecosAtiva = OpcaoIgualT(v("OP19_ExportacaoAtivadaParaPDV_AnalisePrecoProdutos="));
    g.TipoAnalisePrecos = g.AnalisePrecosAtiva ? n("OP19_TipoAtualizacaoAnalisePrecosProdutosNoPDV=") : 0;
    g.MultiplasFormasPrecoEspecial = OpcaoIgualT(v("OP19_MultFormasPGPrecoEspecial="));
    g.DefinicoesContaNaAberturaMesa = OpcaoIgualT(v("OP41_SolicitarDefinicoesContaNaAberturaMesa="));
    g.ControleAvancadoItens = OpcaoSalvoF(v("OP41_AtivarControleAvancadoNoRegistroDeItens="));
    g.LogoutPorPedido = OpcaoTF(v("OP41_LogOutAutomaticoPorPedidoFinalizado="));
    g.TecladoComandaVisivel = OpcaoIgualT(v("OP41_TECLADO_COMANDA_SEMPRE_VISIVEL="));
    g.ScannTechAtiva = OpcaoIgualT(v("OP91_INTEGRACAO_SCANNTECH_ATIVA="));
    g.MedicaoSoTanquesDoCaixa = OpcaoIgualT(v("CFG_SolicitarMedicaoSomenteTanqueRelacinadosBicosCaixas="));
    g.SolicitarLocalEntrega = OpcaoIgualT(v("OP41_SolicitarLocalEntrega="));
    g.DetalharValoresPorForma = OpcaoIgualT(v("OP13_DetalharValoresPorFormaPG="));
    g.MinutosAtualizarMix = n("OP88_TEMPO_PARA_ATUALIZAR_MIX_PDV=");
    if (g.MinutosAtualizarMix < 1) g.MinutosAtualizarMix = 3;
    g.ValeCompraPrecoEspecial = n("OP15_VALECOMPRA_PRECOESPECIAL=");
    return true;
}
