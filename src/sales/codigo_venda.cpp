// The code field: what the operator typed or scanned becomes an item prepared for entry (or
// registered at once when the code carried its quantity), a nozzle's fuelings, a kit, a scale
// label, or the search by description.
#include "common/codigos_barras.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "common/calendario.h"
#include "coupon/abertura_cupom.h"
#include "customers/opcoes/opcoes_clientes_retaguarda.h"
#include "payment/escolhas_pagamento.h"
#include "registry/escolhas.h"
#include "registry/kits/kits.h"
#include "registry/nozzles/bicos.h"
#include "registry/nozzles/tanques.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"
#include "sales/balanca_leitura.h"
#include "sales/config_vendas.h"
#include "sales/encerrantes_memorizados.h"
#include "sales/selecao_kit_produto.h"
#include "sales/tela_vendas.h"
#include "sales/lista_orcamentos_habilis.h"


namespace {

const QChar Fe(u'\u00FE');

// An integer text of digits only, as a value (empty or other text: -1).
int64_t inteiroDe(const QString& texto) {
    if (texto.isEmpty() || !SoDigitos(texto) || texto.size() > 18) return -1;
    return texto.toLongLong();
}

QString legendaPreco(int unidade) {
    switch (unidade) {
    case 1: return QStringLiteral("Preço/Litro");
    case 2: return QStringLiteral("Preço/Kg");
    case 3: return QStringLiteral("Preço");
    default: return QStringLiteral("Preço unitário");
    }
}

void okDialogo(const QString& texto) { TfrmMyTimerDialog::MostreInformacao(texto); }
void okDialogo(const QString& titulo, const QString& texto) {
    TfrmMyTimerDialog::MostreDialogo(titulo, texto, bdOk, mrOk, 0, 0, 0);
}

}  // namespace

void TelaVendas::reset() {
    definaTexto(CampoVenda::Cod, QString());
    focalize(CampoVenda::Cod);
    ClearItemFields();
}

void TelaVendas::mostreProcurando(bool procurando) {
    PDV_StatusMSG_ = procurando ? QStringLiteral("Procurando produto, aguarde...") : QString();
    if (!procurando) AtualizeStatusCaixa();
}

void TelaVendas::ClearItemFields() {
    const ConfigVendas& cfg = configVendas();
    ProcessandoCodigo = false;
    RegistrandoItem = false;
    VendendoKIT_ = QStringLiteral("N");
    SequencialKIT_ = 0;
    VendendoItensKIT = false;
    PrecoUnitarioItem = PrecoEspecialItem = Valor();
    pnPrecoEspecial_ = PainelPrecoEspecial();
    vendaFinalEspecial_ = false;
    DescAcresITEM_ = QStringLiteral("0,00");
    CodigoPV_ = QStringLiteral("0");
    ProdutoCOD_ = 0;
    for (CampoVenda c : {CampoVenda::Cod, CampoVenda::Desc, CampoVenda::Tipo, CampoVenda::VendaFinal, CampoVenda::Qde,
                         CampoVenda::Total})
        definaTexto(c, QString());
    QdeAutomacao_.clear();
    HoraAutomacao_.clear();
    DataAutomacao_.clear();
    EncerranteAutomacao_.clear();
    ChaveAbastecimento_.clear();
    edite(CampoVenda::Qde).somenteLeitura = false;
    edite(CampoVenda::Total).somenteLeitura = false;
    for (CampoVenda c : {CampoVenda::Desc, CampoVenda::Total, CampoVenda::Qde, CampoVenda::VendaFinal}) habilite(c, false);
    TipoBico_ = QStringLiteral("Tipo");
    PrecoUnit_ = QStringLiteral("Preço unitário");
    AbastecimentoSelecionado = -1;
    ProntoParaRegistrar = false;
    pnDescontoItem_ = false;
    // The count stays in view between items; it follows the subtotal.
    ShowQdeItens();
    VenderUmaUnidade = cfg.VenderUmaUnidade;
    // The fields were just emptied: leaving them has nothing to compute, so the focus goes back
    // to the code field without their exit handlers.
    foco_ = CampoVenda::Cod;
    mudou();
}

void TelaVendas::CodEnter() {
    mensagemUsuario_.clear();
    ClearItemFields();
}

void TelaVendas::CodChange() {
    SegundosOciosos = 0;
    SegundosInatividade = 0;
}

void TelaVendas::CodKeyPress(QChar& tecla) {
    if (RegistrandoItem || frmMain().TecladoBloqueado) {
        tecla = QChar();
        return;
    }
    if (tecla == u'\r') {
        tecla = QChar();
        CodExit();
        return;
    }
    if (!configVendas().SomenteLeitorCodigoBarras) return;
    ProcessandoCodigo = false;
    if (tecla == u'*' || tecla == u'C') return;
    if (tecla == u'K') {
        tecla = QChar();
        definaTexto(CampoVenda::Cod, QStringLiteral("KIT"));
        CodExit();
        return;
    }
    if (tecla == u'T' && frmMain().Config.OleoAtivo) {
        tecla = QChar();
        definaTexto(CampoVenda::Cod, QStringLiteral("TO"));
        CodExit();
        return;
    }
    if (!tecla.isDigit() && tecla != u'\b') tecla = QChar();
}

void TelaVendas::CodKeyDown(int& tecla, Qt::KeyboardModifiers modificadores) {
    if (frmMain().TecladoBloqueado) {
        tecla = 0;
        return;
    }
    if (tecla == Qt::Key_D && (modificadores & Qt::ControlModifier)) {
        tecla = 0;
        pnDescontoItem_ = true;
    }
}

void TelaVendas::DescKeyPress(QChar& tecla) {
    if (frmMain().TecladoBloqueado) {
        tecla = QChar();
        return;
    }
    if (tecla != u'\r') return;
    tecla = QChar();
    // The code field takes the text back without its enter handler, which would empty it.
    foco_ = CampoVenda::Cod;
    definaTexto(CampoVenda::Cod, texto(CampoVenda::Desc));
    CodExit();
}

void TelaVendas::DescEnter() {
    definaTexto(CampoVenda::Cod, QString());
    if (lCodigo_.toUpper() == QStringLiteral("VENDEDOR(A)")) focalize(CampoVenda::Cod);
}

bool TelaVendas::VendaCombustivelRecusada() {
    const ConfigVendas& cfg = configVendas();
    if (cfg.BloquearVendaCombustiveis) {
        TfrmMyTimerDialog::MostreInformacao(QStringLiteral("Venda de combustíveis NÃO permitida!"));
        return true;
    }
    return false;
}

bool TelaVendas::grupoBloqueado(const RegProduto& produto) {
    const ConfigVendas& cfg = configVendas();
    const int tipo = produto.leia<"TIPO">();
    // Without a group blocked for the product's kind its group is not looked up.
    if (!(tipo == TipoProduto::Produto && !cfg.GruposProdutosBloqueados.isEmpty()) &&
        !(tipo == TipoProduto::Servico && !cfg.GruposServicosBloqueados.isEmpty()))
        return false;
    const QString grupo = Fe + QString::number(ReturnProdutoGrupo(produto)) + Fe;
    QString mensagem;
    if (tipo == TipoProduto::Produto && cfg.GruposProdutosBloqueados.contains(grupo)) mensagem = QStringLiteral("Venda do produto ");
    else if (tipo == TipoProduto::Servico && cfg.GruposServicosBloqueados.contains(grupo)) mensagem = QStringLiteral("Venda do serviço ");
    if (mensagem.isEmpty()) return false;
    okDialogo(mensagem + '"' + produto.leia<"DESCRICAO">() + "\" não permitida (GRUPO BLOQUEADO PARA ESTE PDV)!");
    reset();
    return true;
}

// The kit as the item under entry.
void TelaVendas::prepareKit(const RegProduto& kit) {
    ItemAtual = kit;
    definaTexto(CampoVenda::Tipo, QStringLiteral("KIT"));
    definaTexto(CampoVenda::Cod, IntToStrZeros(14, kit.leia<"CODIGOBARRA">().parteInteira()));
    definaTexto(CampoVenda::Desc, kit.leia<"DESCRICAO">());
    definaTexto(CampoVenda::VendaFinal, ValorToTextoMilhar(2, kit.leia<"VENDAFINAL">()));
    PrecoUnitarioItem = kit.leia<"VENDAFINAL">();
    ProdutoCOD_ = kit.chave();
    habilite(CampoVenda::Qde, true);
    habilite(CampoVenda::Total, false);
    VenderUmaUnidade = false;
}

bool TelaVendas::IdentifiqueVendedorPeloCodigo() {
    const QString cod = texto(CampoVenda::Cod);
    if (cod.isEmpty() || cod.size() > 7) return false;
    definaTexto(CampoVenda::Cod, QString());
    bool digitos = true;
    for (QChar c : cod) digitos = digitos && c.isDigit();
    FuncionarioVenda vendedor;
    bool achou = digitos && FuncionarioPorCodigo(TextoToInteiro(cod), vendedor);
    // A code nobody has, or a name: the employees' list, started at the text.
    if (!achou) {
        const int32_t indice = EscolhaFuncionarioPagamento(cod);
        if (indice <= 0) return false;
        if (!FuncionarioPorIndice(indice, vendedor)) {
            MostreMensagem(QStringLiteral("Erro ao ler informações do(a) vendedor(a) digitado!"));
            return false;
        }
    }
    // The register's responsible and operator sell nothing when the back office says so.
    if (opcoesEmissaoCupom().VendedorNaoPermitirOperador) {
        if (vendedor.Indice == turno_.Responsavel.Indice) {
            TfrmMyTimerDialog::MostreAtencao(QStringLiteral(
                "ATENÇÃO\r\rO(a) funcionário(a) responsável pelo caixa NÃO pode ser identificado(a) como vendedor(a)!"));
            return false;
        }
        if (vendedor.Indice == OperadorCaixa.Indice) {
            TfrmMyTimerDialog::MostreAtencao(QStringLiteral(
                "ATENÇÃO\r\rO(a) funcionário(a) operador(a) do caixa NÃO pode ser identificado(a) como vendedor(a)!"));
            definaTexto(CampoVenda::Cod, QString());
            return false;
        }
    }
    definaTexto(CampoVenda::VendedorITEM, QString::number(vendedor.Codigo));
    edite(CampoVenda::VendedorITEM).modificado = false;
    lNomeVendedor_ = NomeVendedorCupom_ = vendedor.Nome;
    codPemuVendedorItem_ = vendedor.CodigoPemu;
    VendedorVenda = vendedor;
    VendedorIdentificado = true;
    return true;
}

void TelaVendas::VendaComoKIT() {
    if (VendendoItensKIT) return;
    definaTexto(CampoVenda::Cod, "K" + texto(CampoVenda::Cod));
    ProcessandoCodigo = false;
    CodExit();
}

// The product's index is the one the caller looked up: the barcode index is read once a code.
int TelaVendas::CodigoBarrasProdutoOuKIT(int32_t indiceProduto, Valor codigo, RegProduto& kit) const {
    const bool produto = indiceProduto > 0;
    const bool ehKit = ReturnProdutoKit_ByCodBarra(codigo, kit);
    return (produto ? 1 : 0) + (ehKit ? 2 : 0);
}

// Characters 7 to 14 of the 14-digit code: the nozzle's sale code.
bool TelaVendas::detecteBico(const QString& texto) {
    const ConfigVendas& cfg = configVendas();
    RegBico b;
    const int64_t n = inteiroDe(texto);
    if (n > 0 && n < 1000 && ReturnBico_ByCodigoVenda(int32_t(n), b)) return true;
    if (texto.startsWith('*')) {
        const int64_t m = inteiroDe(texto.mid(1, 14));
        if (m > 0 && m < 1000 && ReturnBico_ByCodigoVenda(int32_t(inteiroDe(texto.mid(1, 8))), b)) {
            definaTexto(CampoVenda::Cod, texto.mid(1));
            return true;
        }
    }
    if (texto.startsWith('B') && texto.size() <= 4) {
        const int64_t m = inteiroDe(texto.mid(1, 3));
        if (m >= 1 && m <= 999 && ReturnBico_ByCodigoVenda(int32_t(inteiroDe(texto.mid(1, 8))), b)) {
            definaTexto(CampoVenda::Cod, texto.mid(1));
            return true;
        }
    }
    return texto.isEmpty() && cfg.QEVO_Ativa;
}

// A scale label 2ccccccQQQQQv: the product code and the weight in grams. True when the text was
// one, with the code field and the preset quantity set; false when it is another code. A label
// that cannot be trusted (no weight, a wrong check digit) is refused here with its message.
bool TelaVendas::etiquetaBalanca(QString& texto) {
    if (!texto.startsWith(QLatin1String("B2")) && !texto.startsWith('2')) return false;
    const QString etiqueta = texto.startsWith('B') ? texto.mid(1) : texto;
    if (etiqueta.size() != 13 || !SoDigitos(etiqueta)) return false;
    RegProduto p;
    if (ReturnProdutoMain_ByCodBarraIndexado(TextoInteiroToValor(etiqueta), p) && p.leia<"UNIDADE">() != 2) return false;
    // Grams: 00001 is one gram, never a kilogram; and the check digit must hold before the
    // weight is believed.
    const Valor quantidade = Valor::deInteiro(etiqueta.mid(7, 5).toLongLong()).divididoPor(Valor::deInteiro(1000));
    if (quantidade.bruto() <= 0 || !EANValido(etiqueta, false)) {
        okDialogo(QStringLiteral(
            "Código da etiqueta da balança inválido! Configure seu equipamento para o formato: 2ccccccQQQQQv "
            "(2=Campo fixo  c=Codigo  Q=Quantidade  v=Dígito verificador)"));
        definaTexto(CampoVenda::Cod, QString());
        focalize(CampoVenda::Cod);
        ProcessandoCodigo = false;
        texto.clear();
        return true;
    }
    texto = etiqueta.left(7);
    definaTexto(CampoVenda::Cod, texto);
    QdePreDefinida = quantidade;
    EtiquetaBalanca = true;
    return true;
}

void TelaVendas::CodExit() {
    const ConfigVendas& cfg = configVendas();
    EstadoMain& e = frmMain();
    if (RegistrandoItem) return;
    QString cod = texto(CampoVenda::Cod);

    // The register's day.
    if (!cod.isEmpty() &&
        !VerifiqueDiaDoCaixa(this, turno_.Chave, DataValida(DataAutomacao_) ? DataToDiaSerial(DataAutomacao_) : 0)) {
        definaTexto(CampoVenda::Cod, QString());
        focalize(CampoVenda::Cod);
        return;
    }

    // The seller typed before the items, and the calibrator, who may not sell.
    if (cfg.VendedorNoCampoCodigo && lCodigo_.toUpper() == QStringLiteral("VENDEDOR(A)") && !cod.isEmpty()) {
        if (IdentifiqueVendedorPeloCodigo()) lCodigo_ = QStringLiteral("Código");
        focalize(CampoVenda::Cod);
        mudou();
        return;
    }
    const int32_t aferidor = cfg.CodigoFuncionarioAferidor;
    if (aferidor > 0 && ((cfg.VendedorNoCampoCodigo && lCodigo_.toUpper() == QStringLiteral("CÓDIGO") &&
                          TextoToInteiro(texto(CampoVenda::VendedorITEM)) == aferidor) ||
                         (!cfg.VendedorNoCampoCodigo && turno_.Responsavel.Codigo == aferidor))) {
        okDialogo(QStringLiteral("ATENÇÃO\r\rAcesso NÃO autorizado para usuário definido como aferidor."));
        reset();
        return;
    }

    // A card typed while the quotes are listed sells its quote; any other code goes on as a code.
    if (!cod.isEmpty() && !VendendoOrcamento && ListaOrcamentosVisivel() && e.IntegracaoHabilis &&
        orcamentosHabilis().SelecioneOrcamentoPorCartao(cod) >= 0) {
        definaTexto(CampoVenda::Cod, QString());
        orcamentosHabilis().bListaDblClick();
        return;
    }

    // The item path.
    if (ProcessandoCodigo || foco_ == CampoVenda::Lista) return;
    ProcessandoCodigo = true;
    marcaBico_ = false;
    EtiquetaBalanca = false;
    QdePreDefinida = Valor::deInteiro(-1);
    if (cod.isEmpty() && AbertoComEncerrantesMemorizados) {
        ProcessandoCodigo = false;
        ExibaEncerrantesMemorizados(turno_.Chave);
        return;
    }

    marcaBico_ = detecteBico(cod);
    cod = texto(CampoVenda::Cod);
    if (marcaBico_ && cfg.QEVO_Ativa && AbastecimentoSelecionado < 1) {
        const int64_t n = inteiroDe(cod);
        const bool adiante = !cod.isEmpty() && (n < 0 || n >= 1000);
        if (!adiante) {
            RegBico b;
            const bool temBico = n > 0 && ReturnBico_ByCodigoVenda(int32_t(n), b);
            if (cfg.PermitirVendaDeApenasUmTipoDeProduto && TipoProdutoCupom >= 0 && TipoProdutoCupom != TipoProduto::Combustivel) {
                MostreMensagem("ATENÇÃO! Venda de combustíveis não permitida!\rApenas " +
                               QString(TipoProdutoCupom == TipoProduto::Servico ? "serviços" : "produtos") +
                               " poderão ser vendidos neste cupom fiscal!");
                ProcessandoCodigo = false;
                return;
            }
            if (VendaCombustivelRecusada()) {
                ClearItemFields();
                definaTexto(CampoVenda::Cod, QString());
                focalize(CampoVenda::Cod);
                return;
            }
            const QString hexa = temBico ? b.leia<"Hexa">().trimmed() : QString();
            if (!temBico || (!hexa.isEmpty() && hexa != QLatin1String("ND"))) {
                definaTexto(CampoVenda::Cod, QString());
                selecione(CampoVenda::Cod);
                ProcessandoCodigo = false;
                if (servicosVendas().PainelAbastecimentos) servicosVendas().PainelAbastecimentos(temBico ? int32_t(n) : 0);
                else moduloIndisponivel(QStringLiteral("Painel de abastecimentos"));
                return;
            }
        }
    }

    if (!marcaBico_) {
        // Oil-change orders.
        if (e.Config.OleoAtivo && cod.startsWith(QLatin1String("TO"))) {
            ClearItemFields();
            SelecioneTrocaOleo(cod);
            return;
        }
        // A kit by its code.
        if (cod.startsWith('K') && inteiroDe(cod.mid(1)) > 0) {
            RegProduto kit;
            if (!ReturnProdutoKit_ByCodBarra(TextoInteiroToValor(cod.mid(1)), kit) || kit.leia<"DELETED">()) {
                okDialogo(QStringLiteral("ATENÇÃO\r\rCódigo de KIT NÃO cadastrado!"));
                ClearItemFields();
                return;
            }
            if (cfg.KitsComVigencia && !KitProdutosValidoAgora(kit.chave(), Valor())) {
                ClearItemFields();
                okDialogo(QStringLiteral("ATENÇÃO\r\rKIT com VIGÊNCIA vencida!"));
                return;
            }
            prepareKit(kit);
            aposQuantidadePreDefinida();
            return;
        }
        if (cod == QLatin1String("K") && cfg.SomenteLeitorCodigoBarras) cod = QStringLiteral("KIT");
        if (cod == QLatin1String("KIT")) {
            const int32_t id = EscolhaKitProdutos(cod);
            RegProduto kit;
            if (id <= 0) {
                definaTexto(CampoVenda::Cod, QString());
                selecione(CampoVenda::Cod);
                ProcessandoCodigo = false;
                return;
            }
            QStringList definicao;
            if (ReturnDefinicaoKitProdutos_ByID(id, definicao) &&
                ReturnProdutoKit_ByCodBarra(TextoInteiroToValor(definicao.value(2).trimmed()), kit)) {
                prepareKit(kit);
                aposQuantidadePreDefinida();
                return;
            }
        }
        // Price query.
        const bool consulta = cod.startsWith('C') && cod.size() > 4 && inteiroDe(cod.mid(1)) >= 0;
        if (cod.startsWith('C') && cod.size() > 4 && (consulta || cfg.SomenteLeitorCodigoBarras)) {
            if (consulta) moduloIndisponivel(QStringLiteral("Consulta de preços"));
            else okDialogo(QStringLiteral("Venda permitida apenas à partir do leitor de código de barras!"));
            definaTexto(CampoVenda::Cod, QString());
            selecione(CampoVenda::Cod);
            ProcessandoCodigo = false;
            return;
        }
        if (etiquetaBalanca(cod)) {
            if (cod.isEmpty()) return;
            procureProduto();
            return;
        }
    }

    // A fleet card: its associate identified before the coupon opens.
    if (opcoesContaCorrente().NovaContaCorrente && IniciaCom77(cod)) {
        if (CupomAbertoNaTela()) {
            okDialogo(QStringLiteral("Cupom fiscal já foi aberto!\r\rIdentificação do associado deve ser realizada ANTES da "
                                     "abertura do cupom!"));
        } else {
            IdentifiqueClienteFrota(cod);
            if (e.ModoStandAlone) ClienteSelected = false;
        }
        ProcessandoCodigo = false;
        definaTexto(CampoVenda::Cod, QString());
        focalize(CampoVenda::Cod);
        return;
    }

    // One unit, or a numeric code.
    if (VenderUmaUnidade && SoDigitos(cod) && !cod.isEmpty() && QdePreDefinida.bruto() < 0) {
        QdePreDefinida = Valor::deInteiro(1);
        procureProduto();
        return;
    }
    if (!cod.isEmpty() && cod.size() <= 14 && SoDigitos(cod)) {
        if (inteiroDe(cod) != 0) {
            procureProduto();
            return;
        }
        definaTexto(CampoVenda::Cod, QString());
        if (paginaOpcoes_ == 0) {
            habilite(CampoVenda::Desc, true);
            focalize(CampoVenda::Desc);
        }
        return;
    }
    if (paginaOpcoes_ != 0) return;
    // A quantity before "*" and the code after it.
    const int asterisco = int(cod.indexOf('*'));
    if (asterisco > 0) {
        const QString antes = cod.left(asterisco);
        QdePreDefinida = SoDigitos(antes) && antes.size() <= 9 ? Valor::deInteiro(antes.toLongLong()) : Valor();
        const QString depois = cod.mid(asterisco + 1);
        if (inteiroDe(depois) > 0) {
            definaTexto(CampoVenda::Cod, depois);
            procureProduto();
            return;
        }
    }
    if (!cfg.SomenteLeitorCodigoBarras) {
        habilite(CampoVenda::Desc, true);
        definaTexto(CampoVenda::Desc, cod);
        focalize(CampoVenda::Desc);
        definaTexto(CampoVenda::Desc, cod);
        if (cod.isEmpty()) return;
        ProcureProdutoPorDescricao(cod);
        const QString escolhido = texto(CampoVenda::Cod);
        if (!escolhido.isEmpty() && SoDigitos(escolhido)) {
            RegProduto p;
            if (ReturnProdutoMain_ByIndex(ReturnIndexProduto_ByCodBarra(TextoInteiroToValor(escolhido)), p)) {
                ItemAtual = p;
                aposQuantidadePreDefinida();
            }
        }
    }
}

// The lookup of the code in the field: a nozzle's fuel, a product, a kit.
void TelaVendas::procureProduto() {
    const ConfigVendas& cfg = configVendas();
    mostreProcurando(true);
    const Valor valor = TextoInteiroToValor(texto(CampoVenda::Cod));
    definaTexto(CampoVenda::Cod, IntToStrZeros(14, valor.parteInteira()));
    TipoBico_ = QStringLiteral("Tipo");
    int32_t indice = 0;
    if (marcaBico_) {
        RegBico b;
        const int32_t codigoVenda = TextoToInteiro(texto(CampoVenda::Cod).mid(6, 8));
        if (!ReturnBico_ByCodigoVenda(codigoVenda, b)) {
            mostreProcurando(false);
            MostreMensagem(QStringLiteral("Número do bico de combustível inválido!"));
            reset();
            return;
        }
        if (b.leia<"CodProduto">() <= 0) {
            mostreProcurando(false);
            MostreMensagem(QStringLiteral("Este bico de abastecimento ainda não possui definição de combustível utilizado no sistema!"));
            reset();
            return;
        }
        if (turno_.Chave > 0 && !turno_.Bicos.contains('[' + QString::number(b.chave()) + ']')) {
            mostreProcurando(false);
            MostreMensagem(QStringLiteral("Este bico de abastecimento não está definido para ser utilizado por este caixa!"));
            if (paginaOpcoes_ == 0) reset();
            return;
        }
        if (b.leia<"DELETED">()) {
            mostreProcurando(false);
            okDialogo(QStringLiteral("ATENÇÃO"),
                      QStringLiteral("Este bico de abastecimento foi excluído do sistema através de uma atualização de dados!"));
            if (paginaOpcoes_ == 0) reset();
            return;
        }
        bicoAtual_ = b;
        TipoBico_ = QStringLiteral("Bico");
        definaTexto(CampoVenda::Tipo, b.leia<"Identificacao">());
        indice = b.leia<"CodProduto">();
    } else {
        indice = ReturnIndexProduto_ByCodBarra(valor);
        RegProduto kit;
        const int classe = VendendoItensKIT ? 1 : CodigoBarrasProdutoOuKIT(indice, valor, kit);
        if (classe == 2) {
            mostreProcurando(false);
            VendaComoKIT();
            return;
        }
        if (classe == 3) {
            // OP89_ConflitoKitProduto: 3 the kit, 2 (or more) the product, 0 and 1 ask.
            int escolha = cfg.ConflitoKitProduto == 3 ? SelecaoKitProduto::Kit : SelecaoKitProduto::Produto;
            RegProduto produto;
            if (cfg.ConflitoKitProduto < 2 && ReturnProdutoMain_ByIndex(indice, produto)) {
                mostreProcurando(false);
                escolha = EscolhaKitOuProduto(valor, produto, kit, cfg.ConflitoKitProduto);
            }
            if (escolha == SelecaoKitProduto::Cancelada) {
                ProcessandoCodigo = false;
                definaTexto(CampoVenda::Cod, QString());
                focalize(CampoVenda::Cod);
                mudou();
                return;
            }
            if (escolha == SelecaoKitProduto::Kit) {
                mostreProcurando(false);
                VendaComoKIT();
                return;
            }
        }
    }
    carregueProduto(indice, valor);
}

bool TelaVendas::carregueProduto(int32_t indice, Valor valorDigitado) {
    if (indice < 1) {
        mostreProcurando(false);
        MostreMensagem(QStringLiteral("Código de identificação do produto inválido!"));
        reset();
        return false;
    }
    RegProduto p;
    if (!ReturnProdutoMain_ByIndex(indice, p)) {
        mostreProcurando(false);
        MostreMensagem(QStringLiteral("Erro ao ler informações em disco do produto solicitado!"));
        reset();
        return false;
    }
    ItemAtual = p;
    const int tipo = p.leia<"TIPO">();
    if (!marcaBico_ && tipo == TipoProduto::Combustivel && p.leia<"CODIGOBARRA">() == valorDigitado) {
        mostreProcurando(false);
        MostreMensagem(QStringLiteral("Para fazer a venda deste combustível, digite o número do bico de abastecimento que o contém!"));
        reset();
        return false;
    }
    mostreProcurando(false);
    if (aoExibirProduto) aoExibirProduto(&p);
    habilite(CampoVenda::Desc, false);
    definaTexto(CampoVenda::Desc, p.leia<"DESCRICAO">());
    if (tipo == TipoProduto::Produto) definaTexto(CampoVenda::Tipo, QStringLiteral("PRODUTO"));
    else if (tipo == TipoProduto::Servico) definaTexto(CampoVenda::Tipo, QStringLiteral("SERVIÇO"));
    else if (tipo == TipoProduto::Kit) definaTexto(CampoVenda::Tipo, QStringLiteral("KIT"));
    else if (!marcaBico_) definaTexto(CampoVenda::Tipo, p.leia<"DESCRICAO">());
    if (grupoBloqueado(p)) return false;
    const int unidade = p.leia<"UNIDADE">();
    if (tipo == TipoProduto::Combustivel) {
        if (VendaCombustivelRecusada()) {
            reset();
            return false;
        }
        definaTexto(CampoVenda::VendaFinal, ValorToTextoMilhar(3, p.leia<"VENDAFINAL">()));
        // A nozzle with several prices: the one the operator picks is the item's price.
        if (Valor escolhido; marcaBico_ && servicosVendas().PrecoBico &&
                             servicosVendas().PrecoBico(TextoToInteiro(texto(CampoVenda::Cod).mid(6, 8)), escolhido))
            precoBicoEscolhido_ = escolhido;
        else
            precoBicoEscolhido_ = Valor();
        if (precoBicoEscolhido_ > Valor()) definaTexto(CampoVenda::VendaFinal, ValorToTextoMilhar(3, precoBicoEscolhido_));
        habilite(CampoVenda::Qde, false);
        habilite(CampoVenda::Total, true);
        focalize(CampoVenda::Total);
    } else {
        precoBicoEscolhido_ = Valor();
        definaTexto(CampoVenda::VendaFinal, ValorToTextoMilhar(2, p.leia<"VENDAFINAL">()));
        habilite(CampoVenda::Qde, true);
        definaTexto(CampoVenda::Qde, QStringLiteral("1,000"));
        habilite(CampoVenda::Total, false);
    }
    PrecoUnit_ = legendaPreco(unidade);
    if (tipo != TipoProduto::Combustivel && unidade != 0 && !EtiquetaBalanca) {
        habilite(CampoVenda::Qde, false);
        habilite(CampoVenda::Total, true);
    }
    PrecoUnitarioItem = precoBicoEscolhido_ > Valor() ? precoBicoEscolhido_ : p.leia<"VENDAFINAL">();
    if (!apliquePrecoEspecial(p)) return false;
    if (paginaOpcoes_ != 0) return true;
    definaTexto(CampoVenda::Qde, QString());
    definaTexto(CampoVenda::Total, QString());
    aposQuantidadePreDefinida();
    return true;
}

// The last step of a code: the quantity the code carried registers the item at once; otherwise
// the fields wait for the operator.
void TelaVendas::aposQuantidadePreDefinida() {
    const ConfigVendas& cfg = configVendas();
    const int tipo = ItemAtual.leia<"TIPO">();
    if (QdePreDefinida.bruto() > 0 && campo(CampoVenda::Qde).habilitado) {
        definaTexto(CampoVenda::Qde, ValorToTexto3Dec(QdePreDefinida));
        focalize(CampoVenda::Qde);
        QdeExit();
        selecione(CampoVenda::Qde);
        if (!VendendoItensKIT) {
            DefinaContaClienteAntesDoItem();
            AddProduto();
        }
        return;
    }
    if (tipo != TipoProduto::Combustivel) {
        habilite(CampoVenda::Total, false);
        definaTexto(CampoVenda::Qde, QStringLiteral("1,000"));
        habilite(CampoVenda::Qde, true);
        QdeExit();
        focalize(CampoVenda::Qde);
        selecione(CampoVenda::Qde);
        ProntoParaRegistrar = true;
    } else {
        habilite(CampoVenda::Qde, false);
        habilite(CampoVenda::Total, true);
        focalize(CampoVenda::Total);
    }
    const int unidade = ItemAtual.leia<"UNIDADE">();
    const bool porValor = (unidade == 1 && cfg.TotalEmVezDeQuantidadeLitro) ||
                          (unidade == 2 && cfg.TotalEmVezDeQuantidadeQuilo) ||
                          (unidade == 4 && cfg.TotalEmVezDeQuantidadeMetro) ||
                          (unidade == 5 && cfg.TotalEmVezDeQuantidadeOutra);
    if (tipo != TipoProduto::Combustivel && porValor) {
        habilite(CampoVenda::Qde, false);
        habilite(CampoVenda::Total, true);
        definaTexto(CampoVenda::Total, ValorToTexto(PrecoUnitarioItem));
        focalize(CampoVenda::Total);
        TotalExit();
        selecione(CampoVenda::Total);
        ProntoParaRegistrar = true;
    } else if (tipo == TipoProduto::Produto && unidade == 2 && ItemAtual.leia<"PRODUTOPESADOBALANCA">() &&
               !EtiquetaBalanca) {
        // A weighed product: the scale gives the weight; without one the operator types it.
        habilite(CampoVenda::Qde, true);
        definaTexto(CampoVenda::Qde, QString());
        definaTexto(CampoVenda::Total, QString());
        habilite(CampoVenda::Total, false);
        focalize(CampoVenda::Qde);
        ProntoParaRegistrar = false;
        Valor peso;
        if (LeiaPeso(peso)) {
            // The scale's weight stays as read and its total is rounded as the printer rounds
            // it, as for a scale label.
            EtiquetaBalanca = true;
            definaTexto(CampoVenda::Qde, ValorToTexto3Dec(peso));
            selecione(CampoVenda::Qde);
            QdeExit();
            ProntoParaRegistrar = true;
        }
    } else if (tipo != TipoProduto::Combustivel && unidade != 0 && !EtiquetaBalanca) {
        habilite(CampoVenda::Qde, false);
        habilite(CampoVenda::Total, true);
        focalize(CampoVenda::Total);
    }
}

void TelaVendas::ProcureProdutoPorDescricao(const QString& texto) {
    const int32_t indice = EscolhaProduto(texto);
    if (indice <= 0) return;
    RegProduto p;
    if (!ReturnProdutoMain_ByIndex(indice, p)) {
        MostreMensagem(QStringLiteral("Não foi possível ler informações sobre este produto!"));
        focalize(CampoVenda::Desc);
        return;
    }
    if (p.leia<"TIPO">() == TipoProduto::Combustivel) {
        MostreMensagem(QStringLiteral("Para registrar a venda de combustível entre com o código de identificação do bico de abastecimento!"));
        definaTexto(CampoVenda::Desc, QString());
        focalize(CampoVenda::Cod);
        selecione(CampoVenda::Cod);
        return;
    }
    definaTexto(CampoVenda::Desc, p.leia<"DESCRICAO">());
    definaTexto(CampoVenda::Tipo, p.leia<"TIPO">() == TipoProduto::Servico ? QStringLiteral("SERVIÇO") : QStringLiteral("PRODUTO"));
    definaTexto(CampoVenda::VendaFinal, ValorToTextoMilhar(2, p.leia<"VENDAFINAL">()));
    definaTexto(CampoVenda::Cod, IntToStrZeros(14, p.leia<"CODIGOBARRA">().parteInteira()));
    PrecoUnit_ = legendaPreco(p.leia<"UNIDADE">());
    if (grupoBloqueado(p)) return;
    habilite(CampoVenda::Qde, true);
    definaTexto(CampoVenda::Qde, QString());
    habilite(CampoVenda::Total, false);
    definaTexto(CampoVenda::Total, QString());
    if (p.leia<"UNIDADE">() != 0) {
        habilite(CampoVenda::Qde, false);
        habilite(CampoVenda::Total, true);
    }
    PrecoUnitarioItem = p.leia<"VENDAFINAL">();
}

// The pump panel hands over a fueling: the nozzle's code as the operator would type it, the
// automation's data in the hidden fields, then the registration of what the pump charged: its
// price, its litres and its value (the litres only move by the thousandth the printer needs to
// reach that value), whatever the registry's price is now.
bool TelaVendas::VendaAbastecimento(const AbastecimentoVenda& a) {
    // The discount asked for the next item (Ctrl+D) goes to each fueling of a selection.
    const bool descontoItem = pnDescontoItem_;
    ClearItemFields();
    pnDescontoItem_ = descontoItem;
    AbastecimentoSelecionado = a.CodigoGravacao > 0 ? a.CodigoGravacao : 1;
    QEVO_CodigoGravacao_Abastecimento = a.CodigoGravacao;
    QdeAutomacao_ = ValorToTexto3Dec(a.Quantidade);
    EncerranteAutomacao_ = ValorToTexto3Dec(a.Encerrante);
    HoraAutomacao_ = a.Hora;
    DataAutomacao_ = a.Data;
    ChaveAbastecimento_ = QString::number(a.Chave);
    definaTexto(CampoVenda::Cod, QString::number(a.CodigoVendaBico));
    CodExit();
    if (TipoBico_ != QLatin1String("Bico")) {
        QEVO_CodigoGravacao_Abastecimento = -1;
        pnDescontoItem_ = descontoItem;
        return false;
    }
    // A special price (a fueling owner's, a customer's table) stays: the litres go at that price.
    if (vendaFinalEspecial_) {
        definaTexto(CampoVenda::Total, ValorToTexto3Dec(a.Quantidade) + QLatin1Char('L'));
    } else {
        if (a.PrecoUnitario.bruto() > 0) {
            PrecoUnitarioItem = a.PrecoUnitario;
            definaTexto(CampoVenda::VendaFinal, ValorToTextoMilhar(3, a.PrecoUnitario));
            definaTexto(CampoVenda::Qde, ValorToTexto3Dec(a.Quantidade));
        }
        definaTexto(CampoVenda::Total, ValorToTexto(a.Valor_));
    }
    TotalExit();
    // The attendant who made the fueling sells it; the item's seller comes back afterwards.
    const int32_t vendedor = codPemuVendedorItem_;
    if (a.Vendedor >= 1) codPemuVendedorItem_ = a.Vendedor;
    // A quote's fueling goes into the quote's column like its products.
    if (a.Orcamento > 0) OrcamentoHabilis_ = QString::number(a.Orcamento);
    const bool ok = AddProduto();
    if (a.Orcamento > 0) OrcamentoHabilis_.clear();
    codPemuVendedorItem_ = vendedor;
    QEVO_CodigoGravacao_Abastecimento = -1;
    pnDescontoItem_ = descontoItem;
    return ok;
}

void TelaVendas::PrepareVendaBico(int32_t codigoVendaBico, const QString& total) {
    ClearItemFields();
    // Sold as a nozzle without a fueling of the automation behind it.
    AbastecimentoSelecionado = 1;
    definaTexto(CampoVenda::Cod, QString::number(codigoVendaBico));
    CodExit();
    if (TipoBico_ != QLatin1String("Bico")) return;
    definaTexto(CampoVenda::Total, total);
    TotalExit();
    focalize(CampoVenda::Total);
    mudou();
}
