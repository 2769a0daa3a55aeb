#include "fiscal/coupons/editor_cupom.h"

#include "cash/caixas.h"
#include "cash/cadastros_registro.h"
#include "cash/turnos.h"
#include "common/calendario.h"
#include "common/dialogs/frmcalendariodlg.h"
#include "common/texto.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"

#include <QDate>
#include "common/documentos.h"
#include "common/estado.h"
#include "common/mensagens.h"
#include "common/valores.h"
#include "coupon/cupom_registros.h"
#include "fiscal/coupons/lista_cupons.h"
#include "fiscal/coupons/registros_cupons.h"
#include "registry/employees/funcionarios.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"
#include "registry/nozzles/bicos.h"
#include "registry/produtos/produtos.h"

namespace editor_cupom {
const QString NaoIdentificado = QStringLiteral("(NÃO IDENTIFICADO)");
}
using namespace editor_cupom;

QString EditorCupom::TituloDocumento(const RegCupom& r) {
    if (Cupom_IsSerieD(r)) return QStringLiteral("N O T A    F I S C A L    M O D E L O   2   -   S É R I E   D");
    if (Cupom_IsNFe(r) || Cupom_IsNFeCF(r)) return QStringLiteral("N O T A    F I S C A L    M O D E L O   5 5");
    return QStringLiteral("C U P O M   F I S C A L");
}

namespace editor_cupom {

QVector<EditorCupom::TurnoDoDia> TurnosAbertosNoDia(int32_t dia) {
    QVector<EditorCupom::TurnoDoDia> saida;
    QStringList codigos;
    CaixasDoPeriodo(dia, dia, codigos);
    for (const QString& c : codigos) {
        RegCaixaTotal turno;
        RegCaixa caixa;
        if (!LeiaCaixaTotal(c.toInt(), turno) || !LeiaRegCaixa(turno.leia<"CAIXA">(), caixa)) continue;
        saida.append({caixa.leia<"DESCRICAO">().trimmed(), c.toInt()});
    }
    return saida;
}

}  // namespace editor_cupom

EditorCupom::EditorCupom() : descricaoTurno(&DescricaoTurnoCupom), turnosDoDia(&TurnosAbertosNoDia), escolhaCliente(&EscolhaCliente) {
    LimpePainelCupom();
}

void EditorCupom::CarregueTurnosDoDia() {
    turnosDisponiveis = DataValida(data) && turnosDoDia ? turnosDoDia(DataToDiaSerial(data)) : QVector<TurnoDoDia>();
}

bool EditorCupom::EscolhaTurno() {
    if (turnosDisponiveis.isEmpty()) return false;
    QStringList linhas;
    for (const TurnoDoDia& t : turnosDisponiveis) linhas << t.descricao;
    const int i = EscolhaNaLista(QStringLiteral("Turnos"), linhas, LinhaPreselecionada(linhas, turno == NaoIdentificado ? QString() : turno));
    if (i < 0) return false;
    turno = turnosDisponiveis[i].descricao;
    codTurno = turnosDisponiveis[i].chave;
    modificado = true;
    return true;
}

void EditorCupom::SaiaData() {
    const QString antes = data;
    if (data.trimmed().isEmpty() || data.trimmed() == QLatin1String("/  /")) data = ReturnDataAtual();
    data = AjusteData(data);
    if (data != antes) modificado = true;
    CarregueTurnosDoDia();
    if (codTurno <= 0 && turnosDisponiveis.isEmpty()) {
        MostreErro(QStringLiteral("Não houve caixas abertos na data ") + data + QStringLiteral(" para o ECF ") + ecf);
        turno.clear();
        codTurno = -1;
        turnoEditavel = false;
    } else if (!turnosDisponiveis.isEmpty()) {
        turnoEditavel = true;
    }
}

bool EditorCupom::AltereResponsavel(const QString& texto) {
    modificado = true;
    if (texto.trimmed().isEmpty() || texto.trimmed() == NaoIdentificado) {
        responsavel = NaoIdentificado;
        codResponsavel = -1;
        return false;
    }
    const int32_t indice = CadastrosRegistroCaixa().escolhaFuncionario(texto.trimmed());
    if (indice <= 0) return false;
    RegFuncionario f;
    if (!ReturnFuncionario_ByIndex(f, indice)) {
        MostreErro(QStringLiteral("Não Foi Possível Ler Informações Sobre Este Funcionário!"));
        return false;
    }
    responsavel = f.leia<"NOME">().trimmed();
    codResponsavel = indice;
    return true;
}

bool EditorCupom::AltereCliente(const QString& texto) {
    modificado = true;
    clienteCadastrado = false;
    codCliente = 0;
    codClientePemu = -1;
    if (texto.trimmed().isEmpty() || texto.trimmed() == NaoIdentificado) {
        cliente = NaoIdentificado;
        codCliente = -1;
        return false;
    }
    cliente = texto.trimmed();
    const int32_t indice = escolhaCliente ? escolhaCliente(cliente) : -1;
    if (indice <= 0) return false;
    RegCliente c;
    if (!ReturnCliente_ByIndex(c, indice)) {
        MostreErro(QStringLiteral("Não Foi Possível Ler Informações Sobre Este Cliente!"));
        return false;
    }
    const QString cnpj = c.leia<"CNPJ">().trimmed(), cpf = c.leia<"CPF">().trimmed();
    cpfcnpj = CPFCNPJValido(cnpj) ? cnpj : CPFCNPJValido(cpf) ? cpf : QString();
    ie = c.leia<"IE">().trimmed();
    cliente = c.leia<"NOME">().trimmed();
    codCliente = indice;
    codClientePemu = c.leia<"CODIGOPEMU">();
    clienteCadastrado = true;
    return true;
}

bool EditorCupom::SaiaCPFCNPJ() {
    if (cpfcnpj.trimmed().isEmpty()) return true;
    const QString digitos = ReturnSoDigitos(cpfcnpj);
    if (digitos.count(QLatin1Char('0')) == digitos.size()) return true;
    cpfcnpj = FormateCPFCNPJ(digitos);
    if (!cpfcnpj.isEmpty()) return true;
    focoSugerido = QStringLiteral("cpfcnpj");
    MostreErro(QStringLiteral("CPF/CNPJ inválido"));
    return false;
}

bool EditorCupom::EscolhaDataCalendario(QString& campo) {
    QString escolhida;
    if (TfrmCalendarioDlg::SelecioneData(QStringLiteral("Início do período"), campo, escolhida) != 1 || escolhida.isEmpty()) return false;
    campo = escolhida;
    return true;
}

void EditorCupom::LimpePainelCupom() {
    titulo = QStringLiteral("C U P O M   F I S C A L");
    cupom = ecf = data = hora = cpfcnpj = ie = placa = km = dataReducao = numeroReducao = QString();
    turno = responsavel = cliente = NaoIdentificado;
    situacao = QStringLiteral("NORMAL");
    tipoDesconto = QStringLiteral("DESCONTO");
    valorDesconto = QStringLiteral("0,00");
    indexField = 0;
    codTurno = codResponsavel = codCliente = codClientePemu = -1;
    turnosDisponiveis.clear();
    turnoEditavel = true;
    clienteCadastrado = denegado = false;
    itens.clear();
    gtInicial = gtFinal = diferencaGT = vendaLiquida = vendaBruta = Valor();
    modificado = false;
    armazenado_ = RegCupom();
}

bool EditorCupom::AbraCupom(int32_t chave, bool leitura) {
    LimpePainelCupom();
    RegCupom r;
    if (!ReturnCupom_ByIndexField(r, chave)) return false;
    armazenado_ = r;
    novoCupom = false;
    somenteLeitura = leitura;
    titulo = TituloDocumento(r);
    cupom = IntToStrZeros(8, r.leia<"NUMERO_COO">());
    data = r.leia<"DATA">();
    hora = r.leia<"HORA">();
    codTurno = r.leia<"COD_CAIXA">();
    turno = codTurno > 0 && descricaoTurno ? descricaoTurno(codTurno) : NaoIdentificado;
    const int reducao = TextoToInteiro(r.leia<"NUMERO_REDUCAO">());
    numeroReducao = reducao > 0 ? IntToStrZeros(4, reducao) : QString();
    const int32_t movimento = TextoToInteiro(r.leia<"DATA_MOVIMENTO">());
    dataReducao = movimento > 0 ? DiaSerialToData(movimento) : QString();
    codResponsavel = r.leia<"VENDEDOR_COD">();
    QString nome;
    ReturnNomeFuncionario_ByIndex(codResponsavel, nome);
    responsavel = nome.trimmed().isEmpty() ? NaoIdentificado : nome.trimmed();
    cpfcnpj = r.leia<"CPFCNPJ">().trimmed();
    ie = r.leia<"IE">() > Valor() ? ValorToTextoLivre(r.leia<"IE">()) : QString();
    cliente = r.leia<"CLIENTE_NOME">().trimmed().isEmpty() ? NaoIdentificado : r.leia<"CLIENTE_NOME">().trimmed();
    codCliente = r.leia<"CLIENTE_COD">();
    codClientePemu = r.leia<"CLIENTE_CODPEMU">();
    clienteCadastrado = codCliente > 0;
    placa = r.leia<"PLACA">().trimmed() == QLatin1String("-") ? QString() : r.leia<"PLACA">().trimmed();
    km = r.leia<"ODOMETRO">() > 0 ? QString::number(r.leia<"ODOMETRO">()) : QString();
    const Valor da = r.leia<"DESCACRES">();
    tipoDesconto = da > Valor() ? QStringLiteral("ACRÉSCIMO") : QStringLiteral("DESCONTO");
    valorDesconto = ValorToTextoMilhar(2, da < Valor() ? Valor() - da : da);
    denegado = Cupom_UsoDenegado(r);
    situacao = denegado ? QStringLiteral("DENEGADO") : r.leia<"CANCELADO">() ? QStringLiteral("CANCELADO") : QStringLiteral("NORMAL");
    ecf = IntToStrZeros(2, r.leia<"IDCOPIA">());
    indexField = chave;
    const bool semAjusteItem = r.leia<"CLIENTE_COD">() == -1000;
    for (const RegCupomProduto& i : ItensDoCupom(chave)) {
        if (i.leia<"TIPOITEM">() == 4) continue;
        LinhaItemEditor l;
        l.cancelado = i.leia<"CANCELADO">();
        l.numero = l.cancelado ? QStringLiteral("***") : IntToStrZeros(3, i.leia<"NUMERO_ITEM">());
        l.produto = i.leia<"PRODUTO_COD">();
        RegProduto p;
        if (ReturnProdutoMain_ByIndex(l.produto, p)) {
            const Valor codigo = p.leia<"TIPO">() == 1 ? ReturnCodigoBarrasProduto(p) : p.leia<"CODIGOBARRA">();
            l.codigoBarras = QString::number(codigo.parteInteira()).rightJustified(14, '0');
            l.descricao = p.leia<"DESCRICAO">().trimmed();
        }
        l.tipo = i.leia<"TIPOITEM">();
        l.quantidade = i.leia<"QUANTIDADE">();
        l.preco = i.leia<"PRECO_VENDA">();
        l.total = i.leia<"TOTAL">();
        l.descAcres = semAjusteItem ? Valor() : i.leia<"DESCACRES_ITEM">();
        l.bico = i.leia<"BICO_COD">();
        l.bicoPemu = i.leia<"BICO_CODPEMU">();
        l.unidade = i.leia<"PRODUTO_UNMEDIDA">();
        l.vendedor = i.leia<"VENDEDOR_CODPEMU">();
        l.armazenado = i;
        l.verificacaoArmazenada = i.leia<"CHECKSUM">();
        l.verificacaoCalculada = CupomProduto_CalculeCodigoVerificacao(i);
        itens.append(l);
    }
    ReturnGrandeTotalCupom(chave, gtInicial, gtFinal);
    AtualizeTotais();
    diferencaGT = gtInicial > Valor() && gtFinal > Valor() ? (gtFinal - gtInicial) - vendaBruta : Valor();
    modificado = false;
    return true;
}

void EditorCupom::AtualizeTotais() {
    Valor liquido, bruto;
    for (const LinhaItemEditor& l : itens) {
        if (l.produto <= 0) continue;
        if (!l.cancelado) liquido += l.total;
        bruto += l.total;
        if (l.descAcres < Valor()) bruto -= l.descAcres;
    }
    const Valor v = TextoToValor(valorDesconto);
    const bool acrescimo = tipoDesconto.startsWith(QLatin1String("ACR"));
    if (acrescimo && v > Valor()) bruto += v;
    vendaLiquida = liquido + (v > Valor() ? (acrescimo ? v : Valor() - v) : Valor());
    vendaBruta = bruto;
}

bool EditorCupom::PreenchaProduto(LinhaItemEditor& l, const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        MostreInformacao(QStringLiteral("Código de identificação do produto inválido!"));
        return false;
    }
    bool numero = t.size() <= 14;
    for (QChar c : t) numero = numero && c.isDigit();
    if (!numero) return EscolhaProdutoPorDescricao(l, t);
    const qint64 n = t.toLongLong();
    int32_t indice = 0;
    l.bico = l.bicoPemu = 0;
    if (n < 1000) {
        RegBico b;
        if (!ReturnBico_ByCodigoVenda(int32_t(n), b)) {
            MostreInformacao(QStringLiteral("Número do bico de combustível inválido!"));
            return false;
        }
        if (b.leia<"CodProduto">() <= 0) {
            MostreInformacao(QStringLiteral("Este bico de abastecimento ainda não possui definição de combustível utilizado no sistema!"));
            return false;
        }
        if (b.leia<"DELETED">()) {
            MostreErro(QStringLiteral("Este bico de abastecimento foi excluído do sistema através de uma atualização de dados!"));
            return false;
        }
        l.bico = b.chave();
        l.bicoPemu = b.leia<"CodigoPemu">();
        indice = b.leia<"CodProduto">();
    } else {
        indice = ReturnIndexProduto_ByCodBarra(Valor::deInteiro(n));
    }
    if (indice <= 0) {
        MostreInformacao(QStringLiteral("Código de identificação do produto inválido!"));
        return false;
    }
    RegProduto p;
    if (!ReturnProdutoMain_ByIndex(indice, p)) {
        MostreInformacao(QStringLiteral("Erro ao ler informações em disco do produto solicitado!"));
        return false;
    }
    if (p.leia<"TIPO">() == 1 && l.bico <= 0) {
        MostreInformacao(QStringLiteral("Para fazer a venda deste combustível, digite o número do bico de abastecimento que o contém!"));
        return false;
    }
    l.produto = indice;
    l.tipo = p.leia<"TIPO">();
    l.descricao = p.leia<"DESCRICAO">().trimmed();
    const Valor codigo = l.tipo == 1 ? ReturnCodigoBarrasProduto(p) : p.leia<"CODIGOBARRA">();
    l.codigoBarras = QString::number(codigo.parteInteira()).rightJustified(14, '0');
    l.preco = p.leia<"VENDAFINAL">();
    l.unidade = l.tipo == 1 ? 0 : p.leia<"UNIDADE">();
    l.vendedor = 0;
    l.armazenado.reset();
    l.alterada = true;
    return true;
}

bool EditorCupom::EscolhaProdutoPorDescricao(LinhaItemEditor& l, const QString& texto) {
    const int32_t chave = EscolhaProduto(texto);
    if (chave <= 0) return false;
    RegProduto p;
    if (!ReturnProdutoMain_ByIndex(chave, p)) {
        MostreInformacao(QStringLiteral("Não foi possível ler informações sobre este produto!"));
        return false;
    }
    if (p.leia<"TIPO">() == 1) {
        MostreInformacao(QStringLiteral("Para registrar a venda de combustível entre com o código de identificação do bico de abastecimento!"));
        l.descricao.clear();
        return false;
    }
    l.bico = l.bicoPemu = 0;
    l.produto = chave;
    l.tipo = p.leia<"TIPO">();
    l.unidade = p.leia<"UNIDADE">();
    l.descricao = p.leia<"DESCRICAO">().trimmed();
    l.codigoBarras = QString::number(p.leia<"CODIGOBARRA">().parteInteira()).rightJustified(14, '0');
    l.preco = ArredondeValor(2, p.leia<"VENDAFINAL">());
    l.vendedor = 0;
    l.armazenado.reset();
    l.alterada = true;
    return true;
}

bool EditorCupom::AltereprecoLinha(LinhaItemEditor& l, const QString& texto) {
    const Valor preco = TextoToValor3Dec(texto);
    if (preco <= Valor()) {
        focoSugerido = QStringLiteral("preco");
        MostreInformacao(QStringLiteral("Preço de venda inválido!"));
        return false;
    }
    if (preco != l.preco) {
        l.preco = preco;
        l.alterada = true;
    }
    return true;
}

void EditorCupom::MostreVendedorItem(int indice) const {
    if (indice < 0 || indice >= itens.size()) return;
    const int32_t vendedor = itens[indice].vendedor;
    if (vendedor <= 0) {
        MostreInformacao(QStringLiteral("NENHUM vendedor foi vinculado diretamente a venda deste ítem!"));
        return;
    }
    RegFuncionario f;
    const QString nome = ReturnFuncionario_ByCodigoPemu(vendedor, f) ? f.leia<"NOME">().trimmed() : QString();
    MostreInformacao(QStringLiteral("VENDEDOR DESTE ÍTEM: ") + nome);
}

void EditorCupom::MostreVerificacaoItem(int indice) const {
    if (indice < 0 || indice >= itens.size()) return;
    const LinhaItemEditor& l = itens[indice];
    MostreInformacao(QStringLiteral("CheckSum deste registro: \nOriginal: %1\nCalculado: %2")
                         .arg(l.verificacaoArmazenada)
                         .arg(l.verificacaoCalculada));
}

bool EditorCupom::ApliqueLinhaItem(LinhaItemEditor l, int indice) {
    if (l.produto <= 0) {
        focoSugerido = QStringLiteral("descricao");
        MostreInformacao(QStringLiteral("Informe o produto"));
        return false;
    }
    if (LinhaPeloTotal(l)) {
        if (l.total <= Valor()) {
            focoSugerido = QStringLiteral("total");
            MostreInformacao(QStringLiteral("Informe o total"));
            return false;
        }
        if (l.preco > Valor()) {
            l.quantidade = ArredondeValor(3, Valor::deBruto(l.total.bruto() * Valor::Escala / l.preco.bruto()));
            CalculeQuantidadePeloTotal(l.quantidade, l.total, l.preco);
        }
    } else {
        if (l.quantidade <= Valor()) {
            focoSugerido = QStringLiteral("quantidade");
            MostreInformacao(QStringLiteral("Informe a Quantidade"));
            return false;
        }
        l.total = ArredondeValor(2, Valor::deBruto(l.preco.bruto() * l.quantidade.bruto() / Valor::Escala));
    }
    if (l.preco <= Valor()) {
        focoSugerido = QStringLiteral("preco");
        MostreInformacao(QStringLiteral("Informe o preço de venda"));
        return false;
    }
    l.alterada = true;
    if (indice >= 0 && indice < itens.size()) itens[indice] = l;
    else itens.append(l);
    modificado = true;
    RenumereItens();
    AtualizeTotais();
    return true;
}

void EditorCupom::AltereSituacaoItem(int indice) {
    if (indice < 0 || indice >= itens.size()) return;
    LinhaItemEditor& l = itens[indice];
    l.cancelado = !l.cancelado;
    l.alterada = true;
    modificado = true;
    RenumereItens();
    AtualizeTotais();
}

bool EditorCupom::ExcluaItem(int indice) {
    if (indice < 0 || indice >= itens.size()) return false;
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("Excluíndo ítem"), QStringLiteral("Confirma exclusão deste lançamento?"), mtConfirmation, 0,
                              mrNo, mbYes | mbNo) != mrYes)
        return false;
    itens.removeAt(indice);
    modificado = true;
    RenumereItens();
    AtualizeTotais();
    return true;
}

void EditorCupom::RenumereItens() {
    for (int i = 0; i < itens.size(); ++i) itens[i].numero = itens[i].cancelado ? QStringLiteral("***") : IntToStrZeros(3, i + 1);
}

void EditorCupom::Novo() {
    LimpePainelCupom();
    novoCupom = true;
    somenteLeitura = false;
    focoSugerido = QStringLiteral("cupom");
}

bool EditorCupom::valideCabecalho() {
    const auto falhe = [&](const char* foco, const QString& texto) {
        focoSugerido = QLatin1String(foco);
        MostreInformacao(texto);
        return false;
    };
    if (TextoToInteiro(ecf) <= 0) return falhe("ecf", QStringLiteral("Informe o número do ECF!"));
    if (!DataValida(data)) return falhe("data", QStringLiteral("Data do Cupom inválida!"));
    if (!HoraValida(hora)) return falhe("hora", QStringLiteral("Hora do cupom inválida!"));
    if (codTurno <= 0) return falhe("turno", QStringLiteral("Selecione um turno!"));
    return true;
}

RegCupom EditorCupom::monteCabecalho(const RegCupom& base) const {
    RegCupom r = base;
    r.grave<"DATA">(data);
    r.grave<"HORA">(hora);
    r.grave<"COD_CAIXA">(codTurno);
    r.grave<"DATA_MOVIMENTO">(QString::number(DataToDiaSerial(dataReducao)));
    r.grave<"NUMERO_REDUCAO">(numeroReducao.trimmed());
    r.grave<"CANCELADO">(situacao != QLatin1String("NORMAL"));
    r.grave<"NUMERO_COO">(TextoToInteiro(cupom));
    r.grave<"PLACA">(placa);
    r.grave<"ODOMETRO">(TextoToInteiro(km));
    r.grave<"VENDEDOR_COD">(codResponsavel);
    r.grave<"TOTAL">(vendaLiquida);
    const Valor v = TextoToValor(valorDesconto);
    r.grave<"DESCACRES">(tipoDesconto.startsWith(QLatin1String("ACR")) ? v : Valor() - v);
    r.grave<"IDCOPIA">(TextoToInteiro(ecf));
    r.grave<"CLIENTE_NOME">(cliente == NaoIdentificado ? QString() : cliente.left(50));
    if (!clienteCadastrado) {
        r.grave<"CLIENTE_COD">(-1);
        r.grave<"CLIENTE_CODPEMU">(-1);
    } else if (codCliente > 0) {
        r.grave<"CLIENTE_COD">(codCliente);
        r.grave<"CLIENTE_CODPEMU">(codClientePemu);
    }
    r.grave<"CPFCNPJ">(cpfcnpj);
    r.grave<"IE">(TextoToValor(ie));
    r.grave<"SYNC">(0);
    r.grave<"NUMERO_GNF">(0);
    r.grave<"ASSOCIADO_COD">(0);
    r.grave<"FROTA_COD_TRANSACAO">(Valor());
    r.grave<"OUTROS_DADOS_ADICIONAIS">(Valor());
    r.grave<"NUMERO_SERIE_ECF">(frmMain().NumeroSerieECF);
    return r;
}

QVector<RegCupomProduto> EditorCupom::monteItens(int32_t chave) const {
    QVector<RegCupomProduto> saida;
    int n = 0;
    for (const LinhaItemEditor& l : itens) {
        if (l.produto <= 0) continue;
        ++n;
        RegCupomProduto i;
        if (l.armazenado && !l.alterada) {
            // An untouched line keeps what the sale stored (seller, fueling, automation data).
            i = *l.armazenado;
            i.grave<"NUMERO_ITEM">(n);
            saida.append(i);
            continue;
        }
        if (l.armazenado) i = *l.armazenado;
        RegProduto p;
        ReturnProdutoMain_ByIndex(l.produto, p);
        i.grave<"INDEXFIELD_CUPOM_MAIN">(chave);
        i.grave<"NUMERO_ITEM">(n);
        i.grave<"CANCELADO">(l.cancelado);
        i.grave<"BICO_COD">(l.bico);
        i.grave<"BICO_CODPEMU">(l.bicoPemu);
        i.grave<"TIPOITEM">(l.tipo);
        i.grave<"PRODUTO_CODBARRAS">(Valor::deInteiro(l.codigoBarras.toLongLong()));
        i.grave<"PRODUTO_COD">(l.produto);
        i.grave<"PRODUTO_CODPEMU">(p.leia<"CODIGOPEMU">());
        i.grave<"PRODUTO_UNMEDIDA">(p.leia<"UNIDADE">());
        i.grave<"QUANTIDADE">(l.quantidade);
        i.grave<"ALIQUOTA_ICMS">(p.leia<"ALIQUOTAICMS">());
        i.grave<"ICMSST">(p.leia<"SUBST_TRIBUTARIA">());
        i.grave<"PRODUTO_DESC">(l.descricao.trimmed().left(45));
        i.grave<"PRODUTO_FIGURACAO">(p.leia<"FIGURACAO">().trimmed().left(60));
        i.grave<"PRECO_VENDA">(l.preco);
        i.grave<"TOTAL">(l.total);
        i.grave<"DESCACRES_ITEM">(l.descAcres);
        i.grave<"PRECO_CUSTO">(p.leia<"PRECOCUSTO">());
        i.grave<"NUMERO_SERIE_ECF">(frmMain().NumeroSerieECF);
        saida.append(i);
    }
    return saida;
}

bool EditorCupom::Salve() {
    if (somenteLeitura) return false;
    if (!modificado && !novoCupom) return true;
    const auto falhe = [&](const char* foco, const QString& texto) {
        focoSugerido = QLatin1String(foco);
        MostreErro(texto);
        return false;
    };
    if (TextoToInteiro(numeroReducao) == 0) return falhe("numeroReducao", QStringLiteral("Informe o número da redução pra continuar."));
    if (dataReducao.trimmed().isEmpty()) return falhe("dataReducao", QStringLiteral("Informe a data da redução pra continuar."));
    if (!DataValida(dataReducao)) return falhe("dataReducao", QStringLiteral("Informe uma data válida pra continuar."));
    const int32_t movimento = DataToDiaSerial(dataReducao), dia = DataToDiaSerial(data);
    const QDate anterior = QDate::fromString(data, QStringLiteral("dd/MM/yyyy")).addDays(-1);
    const int32_t diaAnterior = DataToDiaSerial(anterior.toString(QStringLiteral("dd/MM/yyyy")));
    if (DataValida(data) && movimento != dia && movimento != diaAnterior)
        return falhe("dataReducao", QStringLiteral("Data da redução fora da data limite."));
    AtualizeTotais();
    if (vendaLiquida <= Valor())
        return falhe("itens", QStringLiteral("Fechamento do cupom fiscal com valor igual ou inferior a R$ 0,00 não permitido!"));
    if (!valideCabecalho()) return false;
    if (novoCupom) {
        const int coo = TextoToInteiro(cupom);
        if (coo > 0 && CupomJaExiste(coo, dia, TextoToInteiro(ecf)))
            return falhe("cupom", QStringLiteral("Já existe um cupom emitido com o número ") + QString::number(coo) +
                                      QStringLiteral(" na data especificada."));
        if (MostreDialogoMensagem(QStringLiteral("Cupom fiscal"),
                                  QStringLiteral("Confirma a inclusão do cupom fiscal Nº ") + IntToStrZeros(8, coo) + '?', mtConfirmation, 0,
                                  mrNo, mbYes | mbNo) != mrYes)
            return false;
        RegCupom r;
        r = monteCabecalho(r);
        QString descricao;
        r.grave<"FORMAPG_COD">(ReturnFormaDinheiro(descricao), 0);
        for (int s = 1; s < 4; ++s) r.grave<"FORMAPG_COD">(-1, s);
        r.grave<"NUMERO_CCF">(-1);
        r.grave<"VALOR">(vendaLiquida, 0);
        r.grave<"DATA_DEPOSITO">(data, 0);
        r.grave<"OPERADOR_CODPEMU">(Valor::deInteiro(codResponsavel));
        r.grave<"NUMERO_SERIE_ECF">(QString());
        const QVector<RegCupomProduto> itensNovos = monteItens(0);
        if (itensNovos.isEmpty()) return false;
        int32_t chave = 0;
        const ResultadoMudancaCupons res = IncluaCupomArquivos(r, itensNovos, chave);
        if (res == ResultadoMudancaCupons::Travada) return MostreMensagem(QStringLiteral("Alterações NÃO registradas! Tente novamente!")), false;
        if (res != ResultadoMudancaCupons::Feita) return falhe("cupom", QStringLiteral("Erro ao salvar arquivo de Cupom!"));
        indexField = chave;
        novoCupom = false;
        modificado = false;
        return true;
    }
    RegCupom base;
    if (!ReturnCupom_ByIndexField(base, indexField))
        return falhe("", QStringLiteral("Erro ao ler informações do cupom código BD ") + QString::number(indexField) + '.');
    RegCupom r = monteCabecalho(base);
    // The grand-total difference goes into the cash payment only when there is one, and the
    // operator sees it before it is stored.
    if (diferencaGT != Valor()) {
        QString descricao;
        const int32_t dinheiro = ReturnFormaDinheiro(descricao);
        int slot = -1;
        for (int s = 0; s < 4 && slot < 0; ++s)
            if (r.leia<"FORMAPG_COD">(s) == dinheiro && dinheiro < 900) slot = s;
        QString aviso;
        if (slot >= 0) {
            aviso = QStringLiteral("O pagamento em dinheiro passa de R$ ") + ValorToTextoMilhar(2, r.leia<"VALOR">(slot)) +
                    QStringLiteral(" para R$ ") + ValorToTextoMilhar(2, r.leia<"VALOR">(slot) + diferencaGT) + '.';
            r.grave<"VALOR">(r.leia<"VALOR">(slot) + diferencaGT, slot);
        } else {
            for (int s = 0; s < 4 && slot < 0; ++s)
                if (r.leia<"FORMAPG_COD">(s) <= 0) slot = s;
            if (slot >= 0) {
                r.grave<"FORMAPG_COD">(dinheiro, slot);
                r.grave<"VALOR">(diferencaGT, slot);
                r.grave<"DATA_DEPOSITO">(ReturnDataAtual(), slot);
                aviso = QStringLiteral("Um pagamento em dinheiro de R$ ") + ValorToTextoMilhar(2, diferencaGT) + QStringLiteral(" é incluído.");
            } else {
                for (int s = 0; s < 4 && slot < 0; ++s)
                    if (r.leia<"VALOR">(s) > Valor()) slot = s;
                if (slot >= 0) {
                    r.grave<"VALOR">(r.leia<"VALOR">(slot) + diferencaGT, slot);
                    aviso = QStringLiteral("O pagamento ") + QString::number(slot + 1) + QStringLiteral(" recebe a diferença de R$ ") +
                            ValorToTextoMilhar(2, diferencaGT) + '.';
                }
            }
        }
        if (!aviso.isEmpty() &&
            MostreDialogoMensagem(QStringLiteral("Cupom fiscal"),
                                  QStringLiteral("Diferença de GT de R$ ") + ValorToTextoMilhar(2, diferencaGT) + QStringLiteral(": ") + aviso +
                                      QStringLiteral("\rConfirma?"),
                                  mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
            return false;
    }
    if (MostreDialogoMensagem(QStringLiteral("Cupom fiscal"),
                              QStringLiteral("Confirma a alteração do cupom fiscal Nº ") + IntToStrZeros(8, base.leia<"NUMERO_COO">()) + '?',
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    const QVector<RegCupomProduto> novos = monteItens(indexField);
    if (novos.isEmpty()) return false;
    const ResultadoMudancaCupons res = GraveAlteracaoCupomArquivos(r, novos);
    if (res == ResultadoMudancaCupons::Travada) return MostreMensagem(QStringLiteral("Alterações NÃO registradas! Tente novamente!")), false;
    if (res != ResultadoMudancaCupons::Feita) return falhe("", QStringLiteral("Erro ao salvar arquivo de Cupom!"));
    modificado = false;
    return AbraCupom(indexField, false);
}

bool EditorCupom::Exclua() {
    if (indexField <= 0) {
        MostreInformacao(QStringLiteral("Selecione um registro válido para ser eliminado!"));
        return false;
    }
    EmitaBipe();
    if (MostreDialogoMensagem(QStringLiteral("Exclusão do cupom fiscal"), QStringLiteral("Deseja realmente excluir este cupom fiscal?"),
                              mtConfirmation, 0, mrNo, mbYes | mbNo) != mrYes)
        return false;
    // Under the coupon lock, as a save is: a sale storing meanwhile never sees half a deletion.
    const ResultadoMudancaCupons r = ApagueCupomDosArquivos(indexField);
    if (r == ResultadoMudancaCupons::Feita) {
        LimpePainelCupom();
        return true;
    }
    if (r == ResultadoMudancaCupons::Travada) MostreMensagem(QStringLiteral("Alterações NÃO registradas! Tente novamente!"));
    else MostreErro(QStringLiteral("Erro ao abrir informações do registro selecionado!"));
    return false;
}

bool EditorCupom::PodeFechar() {
    if (!modificado || novoCupom || somenteLeitura) return true;
    return MostreDialogoMensagem(QStringLiteral("ATENÇÃO"), QStringLiteral("Deseja realmente descartar as alterações realizadas?"),
                                 mtWarning, 0, mrNo, mbYes | mbNo) == mrYes;
}
