#include "dfe/nfe/emissao_nf_cupons.h"

#include "common/arquivos_opcoes.h"
#include "common/arquivo_texto.h"
#include "common/calendario.h"
#include "common/caminhos.h"
#include "common/campos.h"
#include "common/dialogs/frmmytimerdialog.h"
#include "common/dialogs/frmshowmemo_ecf.h"
#include "common/desktop.h"
#include "common/documentos.h"
#include "common/ibge.h"
#include "common/estado.h"
#include "common/arquivos.h"
#include "common/impressoras_relatorio.h"
#include "common/lista_controle.h"
#include "common/mensagens.h"
#include "common/placa_email_ip.h"
#include "common/relogio.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/cupom_laterais.h"
#include "coupon/cupom_registros.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "data/bd.h"
#include "data/consulta.h"
#include "data/records/layouts_clientes.h"
#include "data/records/registros_ordenados.h"
#include "data/transacao.h"
#include "dfe/fila/comprovante_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "dfe/fila/dfe_main.h"
#include "registry/arquivos_cadastros.h"
#include "registry/employees/funcionarios.h"
#include "registry/escolhas.h"
#include "registry/formas/formas_pagamento.h"
#include "server/links/comm.h"
#include "server/links/espera_servidor.h"
#include "server/links/frm_server.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr int LarguraTextoEntrada = 200;

void informeNFCupons(const QString& texto) { MostreInformacao(texto); }

// The coupon's authorised document in DFE_MAIN: its model and key.
void documentoAutorizadoDoCupom(int32_t cupom, int& modelo, QString& chave) {
    modelo = 0;
    chave.clear();
    const int32_t id = DFe_RetorneIDAutorizadoDoCupom(cupom);
    DadosDFe d;
    if (id <= 0 || !DFe_RetorneDados(id, d)) return;
    modelo = d.MODELO;
    chave = d.CHAVE_ACESSO;
}

bool envieCOMMNFSubstituicao(const QString& arquivo, QString& resp, QString& arquivoResposta) {
    return TCOMM::instancia().COMM_SendREQ(QString::fromLatin1(RequisicaoEmissaoNFSubstituicao), QString(), arquivo,
                                           300, resp, arquivoResposta);
}

QString registroNFCupons(const QStringList& campos) {
    QString r;
    for (const QString& c : campos) r += DelimitadorCampos + c + DelimitadorCampos;
    return r;
}

QString digitosNFCupons(int largura, int64_t n) { return QString::number(n).rightJustified(largura, u'0'); }

int TfrmMyTimerDialog_MostreOk(const QString& titulo, const QString& mensagem, int segundos) {
    return TfrmMyTimerDialog::MostreDialogoBotaoUnico(titulo, mensagem, QStringLiteral("Ok"), segundos, 0, 0, true);
}

void ImprimaRelatorioNFeSubstituicao(const QString& arquivo) {
    TfrmShowMemo_ECF::MostreRelatorioArquivo(arquivo, QStringLiteral("NFe"), QStringLiteral("NOTA FISCAL ELETRONICA"), true);
}

void AbraPDFNFeSubstituicao(const QString& arquivo) { DFe_AbraPDF(arquivo); }

}  // namespace

const QStringList EmissaoNFCupons::TiposLogradouro = {QStringLiteral("RUA"), QStringLiteral("AV"),
                                                       QStringLiteral("PÇA"), QStringLiteral("ALM."),
                                                       QStringLiteral("ROD.")};

int EmissaoNFCupons::LeiaModeloNFPDV() {
    const LeituraOpcoes leitura = CarregueArquivoOpcoes(QStringLiteral("WC6169111.PEMU"));
    if (!leitura.lido()) return 1;
    const QStringList& linhas = leitura.linhas;
    for (const QString& l : linhas)
        if (l.trimmed().toUpper().startsWith(QLatin1String("NFPDV.MODELO_NF=")))
            return l.section(u'=', 1).trimmed() == QLatin1String("0") ? 0 : 1;
    return 1;
}

EmissaoNFCupons::EmissaoNFCupons(int modeloNF)
    : ModeloNF(modeloNF), DocumentoDoCupom(documentoAutorizadoDoCupom), EnvieCOMM(envieCOMMNFSubstituicao) {
    Titulo = ModeloNF == 1 ? QStringLiteral("  Emissão de nota fiscal modelo 55 (NFe)")
                           : QStringLiteral("  Emissão de nota fiscal modelo 1/1A");
    Data = relogio().agora().date().toString(QStringLiteral("dd/MM/yyyy"));
    AtualizeContagemCupons();
}

QString EmissaoNFCupons::EntradaLista(const RegCupom& c, int modelo) {
    QString tipo;
    if (modelo == 55 || modelo == 59 || modelo == 559 || modelo == 599)
        tipo = u' ' + DFe_NomeDoModelo(modelo) + QStringLiteral(": ");
    else if (modelo == 65 || modelo == 659)
        tipo = DFe_NomeDoModelo(modelo) + QStringLiteral(": ");
    else
        tipo = QStringLiteral(" C.F: ");
    const QString texto = c.leia<"DATA">() + tipo + digitosNFCupons(8, c.leia<"NUMERO_COO">()) + QStringLiteral(" ECF: ") +
                          digitosNFCupons(3, c.leia<"IDCOPIA">());
    return texto.leftJustified(LarguraTextoEntrada, u' ', true) + digitosNFCupons(8, c.chave()) +
           ValorToTexto(c.leia<"TOTAL">());
}

int32_t EmissaoNFCupons::ChaveDaEntrada(const QString& entrada) {
    return entrada.mid(LarguraTextoEntrada, 8).toInt();
}

Valor EmissaoNFCupons::TotalDaEntrada(const QString& entrada) {
    return TextoToValor(entrada.mid(LarguraTextoEntrada + 8));
}

void EmissaoNFCupons::AtualizeContagemCupons() {
    Valor total;
    for (const QString& e : ListaCF) total += TotalDaEntrada(e);
    TotalNF = ValorToTextoMilhar(2, total);
    lCupons = ListaCF.size() == 1 ? QStringLiteral("1 cupom substituído totalizando R$:")
                                  : QString::number(ListaCF.size()) + QStringLiteral(" cupons substituído totalizando R$:");
}

void EmissaoNFCupons::adicioneEntrada(const QString& entrada) {
    ListaCF.prepend(entrada);
    SelecionadoCF = 0;
    AtualizeContagemCupons();
}

void EmissaoNFCupons::CupomEnter() {
    const int32_t numero = Cupom.trimmed().toInt();
    if (numero < 1) {
        Foco = QStringLiteral("ListaCF");
        return;
    }
    if (!DataValida(Data)) return;
    EstadoMain& m = frmMain();
    m.ProcessandoAbrirSemBarra(QStringLiteral("Lendo informações, aguarde..."));
    if (!AdicioneCupom(DataToDiaSerial(Data), numero)) Foco = QStringLiteral("Cupom");
    AtualizeContagemCupons();
    m.ProcessandoFechar();
}

bool EmissaoNFCupons::AdicioneCupom(int32_t dia, int32_t numero) {
    const QString numeroTexto = digitosNFCupons(8, numero);
    for (const QString& e : ListaCF)
        if (e.left(LarguraTextoEntrada).contains(numeroTexto)) {
            informeNFCupons(QStringLiteral("Cupom fiscal informado anteriormente!"));
            return true;
        }
    auto dat = AbraCadastro(ArquivoCupomDAT(), RegCupom::Tamanho);
    auto produtos = AbraCadastro(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho);
    auto idx = AbraCadastro(ArquivoCupomIDX(), RegCupomIDX::Tamanho);
    if (!dat || !produtos || !idx) return false;
    RegCupomIDX e;
    if (BusqueRegistroPorChave(*idx, dia, e) < 0 || !idx->posicione(idx->posicao() - 1)) {
        informeNFCupons(QStringLiteral("Cupom fiscal não encontrado!"));
        return false;
    }
    QString notas;
    QStringList achados;
    for (int64_t i = idx->posicao(), n = idx->quantidade(); i < n; ++i) {
        if (!idx->posicione(i) || !idx->leia(e.dados()) || e.leia<"DIA">() > dia) break;
        if (e.leia<"DIA">() != dia) continue;
        RegCupom c;
        const int32_t chave = e.leia<"INDEXFIELD">();
        if (BusqueRegistroPorChave(*dat, chave, c) < 0 || c.chave() != chave || c.leia<"NUMERO_COO">() != numero)
            continue;
        const QString rotulo = QStringLiteral("O cupom fiscal número ") + QString::number(numero) + QStringLiteral(" ECF ") +
                               digitosNFCupons(3, c.leia<"IDCOPIA">());
        RegCupomDA da;
        if (c.leia<"CANCELADO">()) {
            notas += rotulo + QStringLiteral(" está cancelado!\r");
        } else if (ReturnCupomDadosAdicionais(chave, da) && da.leia<"NUMERO_NOTA">() != 0) {
            notas += rotulo + QStringLiteral(" já foi utilizado na emissão de nota de substituição de cupom!\r");
        } else {
            int modelo = 0;
            QString chaveAcesso;
            if (DocumentoDoCupom) DocumentoDoCupom(chave, modelo, chaveAcesso);
            achados << EntradaLista(c, modelo);
        }
    }
    if (achados.isEmpty()) {
        informeNFCupons(notas.isEmpty() ? QStringLiteral("Cupom fiscal não encontrado!")
                                : notas + QStringLiteral("\r\rCupom fiscal não encontrado!"));
        return false;
    }
    if (achados.size() == 1) {
        adicioneEntrada(achados.first());
        PreenchaDestinatarioDoCupom(ChaveDaEntrada(achados.first()));
    } else {
        ListaCF2.clear();
        for (const QString& a : achados) ListaCF2.prepend(a);
        SelecionadoCF2 = 0;
    }
    PainelImportacao = !ListaCF2.isEmpty();
    if (PainelImportacao) {
        Foco = QStringLiteral("ListaCF2");
    } else {
        Cupom.clear();
        Foco = QStringLiteral("Cupom");
    }
    return true;
}

void EmissaoNFCupons::Selecionar() {
    if (!PainelImportacao) return;
    if (SelecionadoCF2 >= 0 && SelecionadoCF2 < ListaCF2.size()) {
        const QString entrada = ListaCF2.at(SelecionadoCF2);
        adicioneEntrada(entrada);
        PreenchaDestinatarioDoCupom(ChaveDaEntrada(entrada));
    }
    FecheSelecao();
    Foco = QStringLiteral("Cupom");
}

void EmissaoNFCupons::FecheSelecao() {
    ListaCF2.clear();
    PainelImportacao = false;
}

void EmissaoNFCupons::RemovaSelecionado() {
    if (SelecionadoCF < 0 || SelecionadoCF >= ListaCF.size()) return;
    ListaCF.removeAt(SelecionadoCF);
    SelecionadoCF = ListaCF.isEmpty() ? -1 : qMax(0, SelecionadoCF - 1);
    AtualizeContagemCupons();
}

QString EmissaoNFCupons::SepareTipoLogradouro(QString& rua) {
    for (const QString& tipo : TiposLogradouro) {
        if (!rua.startsWith(tipo)) continue;
        // The type is a word of its own: "AVENIDA" does not begin with the type "AV".
        const QString resto = rua.mid(tipo.size());
        if (!resto.isEmpty() && resto.at(0).isLetterOrNumber()) continue;
        QString r = resto.trimmed();
        if (r.startsWith(u'.')) r.remove(0, 1);
        if (r.startsWith(u':')) r.remove(0, 1);
        rua = r.trimmed();
        return tipo;
    }
    return {};
}

void EmissaoNFCupons::preenchaCliente(const RegCliente& cliente, bool porNome) {
    const QString cpf = ReturnSoDigitos(cliente.leia<"CPF">());
    const QString cnpj = ReturnSoDigitos(cliente.leia<"CNPJ">());
    const auto ponha = [&](const QString& doc, const char* rotulo) {
        CNPJ = FormateCPFCNPJ(doc);
        lCPFCNPJ = QString::fromLatin1(rotulo);
    };
    if (porNome) {
        if (CPFCNPJValido(cnpj)) ponha(cnpj, "CNPJ");
        else if (CPFCNPJValido(cpf)) ponha(cpf, "CPF");
    } else {
        if (CPFCNPJValido(cpf)) ponha(cpf, "CPF");
        if (CPFCNPJValido(cnpj)) ponha(cnpj, "CNPJ");
    }
    if (!cliente.leia<"IE">().trimmed().isEmpty()) IE = ReturnSoDigitos(cliente.leia<"IE">());
    QString rua = cliente.leia<"LOGRADOURO">().trimmed();
    const QString tipo = SepareTipoLogradouro(rua);
    if (!tipo.isEmpty()) Tipo = tipo;
    Logradouro = rua;
    if (cliente.leia<"NUMERO">() > 0) Numero = QString::number(cliente.leia<"NUMERO">());
    Compl = cliente.leia<"COMPLEMENTO">().trimmed();
    Bairro = cliente.leia<"BAIRRO">().trimmed();
    Cidade = cliente.leia<"CIDADE">().trimmed();
    UF = cliente.leia<"UF">().trimmed();
    CEP = cliente.leia<"CEP">().trimmed();
}

void EmissaoNFCupons::PreenchaDestinatarioDoCupom(int32_t chave) {
    RegCupom c;
    if (!ReturnCupom_ByIndexField(c, chave)) return;
    const int32_t forma999 = ReturnIndexFormaCodigo999();
    for (int i = 0; i < 4; ++i)
        if (forma999 > 0 && c.leia<"FORMAPG_COD">(i) == forma999) PagoForma999 = true;
    RegCliente cliente;
    if (c.leia<"CLIENTE_COD">() > 0 && ReturnCliente_ByIndex(cliente, c.leia<"CLIENTE_COD">())) preenchaCliente(cliente, false);
    Cliente = c.leia<"CLIENTE_NOME">().trimmed();
    CODPEMUCliente = QString::number(c.leia<"CLIENTE_CODPEMU">());
    Placa = c.leia<"PLACA">().trimmed();
    if (c.leia<"ODOMETRO">() > 0) Hodometro = QString::number(c.leia<"ODOMETRO">());
    RegFuncionario f;
    if (c.leia<"VENDEDOR_COD">() > 0 && ReturnFuncionario_ByIndex(f, c.leia<"VENDEDOR_COD">())) {
        CodVendedor = digitosNFCupons(3, f.leia<"CODIGO">());
        VendedorNome = f.leia<"NOME">().trimmed();
    }
}

void EmissaoNFCupons::ClienteChange() { CODPEMUCliente = QStringLiteral("0"); }

void EmissaoNFCupons::ClienteExit() {
    if (CODPEMUCliente.toInt() < 1) ProcureClientePorNome(Cliente);
}

void EmissaoNFCupons::ProcureClientePorNome(const QString& texto) {
    const int32_t indice = EscolhaCliente(texto.trimmed());
    if (indice <= 0) return;
    RegCliente cliente;
    if (!ReturnCliente_ByIndex(cliente, indice)) {
        informeNFCupons(QStringLiteral("Não foi possível ler informações sobre este cliente!"));
        Foco = QStringLiteral("Cliente");
        return;
    }
    Cliente = cliente.leia<"NOME">().trimmed();
    CNPJ.clear();
    IE.clear();
    Logradouro.clear();
    Numero.clear();
    Compl.clear();
    Bairro.clear();
    Cidade.clear();
    UF.clear();
    CEP.clear();
    lCPFCNPJ = QStringLiteral("CPF/CNPJ");
    preenchaCliente(cliente, true);
    CODPEMUCliente = QString::number(cliente.leia<"CODIGOPEMU">());
}

void EmissaoNFCupons::CNPJEnter() { CNPJ = ReturnSoDigitos(CNPJ); }

void EmissaoNFCupons::CNPJExit() {
    const QString d = ReturnSoDigitos(CNPJ);
    if (d.isEmpty()) {
        lCPFCNPJ = QStringLiteral("CPF/CNPJ");
        return;
    }
    if (!CPFCNPJValido(d)) {
        informeNFCupons(QStringLiteral("CPF/CNPJ inválido!"));
        CNPJ.clear();
        lCPFCNPJ = QStringLiteral("CPF/CNPJ");
        return;
    }
    lCPFCNPJ = d.size() == 11 ? QStringLiteral("CPF") : QStringLiteral("CNPJ");
    CNPJ = FormateCPFCNPJ(d);
}

void EmissaoNFCupons::CodVendedorExit() {
    const auto escolha = [](int32_t& codigo) {
        QStringList indices, codigosPemu, codigos, nomes;
        ListeFuncionarios(false, indices, codigosPemu, codigos, nomes);
        QStringList linhas;
        for (int i = 0; i < nomes.size(); ++i) linhas << codigos.value(i).rightJustified(3, u'0') + QStringLiteral(" - ") + nomes.at(i);
        const int linha = EscolhaNaLista(QStringLiteral("Vendedores"), linhas, 0);
        if (linha < 0 || linha >= codigos.size()) return false;
        codigo = codigos.at(linha).toInt();
        return true;
    };
    int32_t codigo = CodVendedor.trimmed().toInt();
    if (codigo <= 0) {
        if (!escolha(codigo)) {
            CodVendedor.clear();
            return;
        }
    }
    for (;;) {
        CodVendedor = digitosNFCupons(3, codigo);
        const int32_t indice = ReturnIndexFuncionario_ByCodigo(codigo);
        RegFuncionario f;
        if (indice > 0) {
            if (ReturnFuncionario_ByIndex(f, indice)) {
                VendedorNome = f.leia<"NOME">().trimmed();
                return;
            }
            informeNFCupons(QStringLiteral("Erro ao ler informações do funcionário digitado!"));
            CodVendedor.clear();
            Foco = QStringLiteral("CodVendedor");
            return;
        }
        CodVendedor.clear();
        if (!escolha(codigo)) {
            Foco = QStringLiteral("CodVendedor");
            return;
        }
    }
}

void EmissaoNFCupons::TipoExit() {
    const QString t = UpperCaseAcentuado(Tipo.trimmed());
    if (t.isEmpty()) {
        Tipo = QStringLiteral("RUA");
        return;
    }
    for (const QString& e : TiposLogradouro)
        if (e.startsWith(t)) {
            Tipo = e;
            return;
        }
    Tipo = QStringLiteral("RUA");
}

bool EmissaoNFCupons::ValideEndereco() {
    const auto falha = [this](const char* campo, const QString& texto, bool erro = false) {
        if (erro) MostreErro(texto);
        else informeNFCupons(texto);
        Foco = QString::fromLatin1(campo);
        return false;
    };
    if (Logradouro.trimmed().isEmpty())
        return falha("Logradouro", QStringLiteral("Informe o logradouro (nome da rua/av/rod,etc) do consumidor!"));
    if (Bairro.trimmed().size() <= 1) return falha("Bairro", QStringLiteral("Informe o bairro!"));
    if (Cidade.trimmed().size() <= 1) return falha("Cidade", QStringLiteral("Informe a cidade!"));
    if (UF.trimmed().size() != 2) return falha("UF", QStringLiteral("Informe o estado (UF)!"));
    if (!UFValida(UF.trimmed().toUpper()))
        return falha("UF", QStringLiteral("UF inválida! Certifique-se que digitou-a corretamente."));
    if (ReturnSoDigitos(CEP).toLongLong() <= 9999) return falha("CEP", QStringLiteral("Informe um CEP válido!"));
    const QString cidade = TireAcentos(Cidade.trimmed());
    if (ReturnCodigoIBGE_Municipio(cidade, UF.trimmed().toUpper(), false) <= 0)
        return falha("Cidade",
                     QStringLiteral("ATENÇÃO\r\rCidade informada \"") + cidade +
                         QStringLiteral("\" NÃO existe na lista de cidades do IBGE. Certifique-se que digitou-a "
                                        "corretamente pois a nota fiscal não poderá ser emitida para uma cidade INEXISTENTE!"),
                     true);
    return true;
}

bool EmissaoNFCupons::btnRetornarClick() {
    if (Enviando) return false;
    Resultado = 1;
    return true;
}

bool EmissaoNFCupons::btnGoClick() {
    if (Enviando) return false;
    Enviando = true;
    EstadoMain& m = frmMain();
    m.ProcessandoAbrirSemBarra(QStringLiteral("Processando, aguarde..."));
    const auto fim = [&](bool r) {
        m.ProcessandoFechar();
        Enviando = false;
        return r;
    };
    const QString documento = ReturnSoDigitos(CNPJ);
    if (CODPEMUCliente.toInt() == 0 && CPFCNPJValido(documento)) {
        RegCliente cliente;
        CODPEMUCliente = ReturnCliente_ByCPFCNPJ(cliente, DocumentoDeTexto(documento))
                             ? QString::number(cliente.leia<"CODIGOPEMU">())
                             : QStringLiteral("0");
    }
    if (ModeloNF == 1 && !QFile::exists(caminho(m.PastaPrograma, QStringLiteral("FB_PEMUCOMM.ON")))) {
        informeNFCupons(QStringLiteral("O protocolo COMM para comunicação do PDV com o SERVIDOR NÃO está ativo! Confira as "
                               "configurações e verifique as conexões."));
        return fim(false);
    }
    if (ModeloNF != 1 && PastaRequisicoesServidor.isEmpty() && !LerServerCON()) {
        informeNFCupons(QStringLiteral("Configuração de REDE do local onde o SERVIDOR está instalado não definida!"));
        return fim(false);
    }
    if (JanelaEsperaServidorAberta()) {
        informeNFCupons(QStringLiteral("Servidor ocupado com outra solicitação! Aguarde seu término e tente novamente!"));
        return fim(false);
    }
    if (Cliente.trimmed().size() <= 4) {
        informeNFCupons(QStringLiteral("Entre com o nome do cliente"));
        Foco = QStringLiteral("Cliente");
        return fim(false);
    }
    if (!CPFCNPJValido(documento)) {
        informeNFCupons(QStringLiteral("CPF/CNPJ inválido!"));
        Foco = QStringLiteral("CNPJ");
        return fim(false);
    }
    if (!Email.trimmed().isEmpty() && !EmailValido(Email.trimmed())) {
        informeNFCupons(QStringLiteral("Endereço de e-mail inválido!"));
        Foco = QStringLiteral("Email");
        return fim(false);
    }
    Valor total;
    for (const QString& e : ListaCF) total += TotalDaEntrada(e);
    if (ListaCF.isEmpty() || total <= Valor()) {
        informeNFCupons(QStringLiteral("Nenhum cupom fiscal foi relacionado!"));
        Foco = QStringLiteral("Cupom");
        return fim(false);
    }
    if (!ValideEndereco()) return fim(false);
    if (!EnvieRequisicaoNF()) return fim(false);
    Resultado = 1;
    return fim(true);
}

bool EmissaoNFCupons::MonteRequisicao(QStringList& linhas) {
    const EstadoMain& m = frmMain();
    linhas.clear();
    const int32_t vendedor = CodVendedor.trimmed().toInt() > 0 ? ReturnIndexFuncionario_ByCodigo(CodVendedor.trimmed().toInt()) : 0;
    linhas << registroNFCupons({QStringLiteral("01"), CODPEMUCliente.trimmed().isEmpty() ? QStringLiteral("0") : CODPEMUCliente.trimmed(),
                          Cliente, Placa, Hodometro, QString::number(qMax(0, vendedor)), ReturnSoDigitos(CNPJ),
                          ReturnSoDigitos(IE), Tipo, Logradouro, Numero, Compl, Bairro, Cidade, UF, CEP, Telefone,
                          PagoForma999 ? QStringLiteral("S") : QStringLiteral("N")});
    for (const QString& l : OBS.split(u'\n')) {
        QString linha = l;
        linha.remove(u'\r');
        if (!OBS.isEmpty()) linhas << registroNFCupons({QStringLiteral("80"), linha});
    }
    QList<int32_t> cupons;
    for (const QString& e : ListaCF) {
        const int32_t dia = DataToDiaSerial(e.left(10));
        const QString resto = e.mid(10).trimmed().mid(5).trimmed();
        const int32_t numero = resto.left(8).toInt();
        if (dia <= 0 || numero <= 0) continue;
        const int p = e.indexOf(QStringLiteral("ECF: "));
        const QString terminal = p < 0 ? QString() : e.mid(p + 5, 3).trimmed();
        const int32_t chave = ChaveDaEntrada(e);
        cupons << chave;
        int modelo = 0;
        QString chaveAcesso;
        if (DocumentoDoCupom) DocumentoDoCupom(chave, modelo, chaveAcesso);
        linhas << registroNFCupons({QStringLiteral("99"), QString::number(dia), QString::number(numero), chaveAcesso, terminal});
    }
    if (!cupons.isEmpty() && !MonteItensRequisicao(cupons, linhas)) {
        MostreErro(QStringLiteral("Processo NÃO pode ser enviado para emissão devido a erros de processamento!"));
        return false;
    }
    linhas << QStringLiteral("NUMERO.ECF=") + QString::number(m.NumeroPDV);
    linhas << (QStringLiteral("NUMERO_SERIE.ECF=") + m.NumeroSerieECF).left(67);
    linhas << QStringLiteral("MODELO.NFE=") + QString::number(ModeloNF);
    if (EmailValido(Email.trimmed())) linhas << QStringLiteral("EMAIL.CLIENTE=") + Email.trimmed();
    return true;
}

bool EmissaoNFCupons::MonteItensRequisicao(const QList<int32_t>& cupons, QStringList& linhas) {
    bool algum = false;
    const Valor cem = Valor::deInteiro(100);
    for (const int32_t chave : cupons) {
        const QString indice = QString::number(chave);
        RegCupom c;
        if (!ReturnCupom_ByIndexField(c, chave)) {
            MostreErro(QStringLiteral("Erro ao abrir informações do cupom fiscal INDEXFIELD ") + indice +
                       QStringLiteral(". Processo abortado!"));
            return false;
        }
        auto f = AbraCadastro(ArquivoCupomProdutosDAT(), RegCupomProduto::Tamanho);
        RegCupomProduto item;
        if (!f || BusqueRegistroPorChave(*f, chave, item) < 0 || !f->posicione(f->posicao() - 1)) {
            MostreErro(QStringLiteral("Erro ao ler informações de produtos relacionados no cupom fiscal INDEXFIELD ") +
                       indice + QStringLiteral(". Processo abortado!"));
            return false;
        }
        const Valor descacres = c.leia<"DESCACRES">();
        const bool espalhe = EspalheDescontoAcrescimo && descacres != Valor();
        Valor percentual;
        if (espalhe) {
            const Valor modulo = descacres < Valor() ? -descacres : descacres;
            const Valor base = descacres > Valor() ? c.leia<"TOTAL">() - modulo : c.leia<"TOTAL">() + modulo;
            percentual = ArredondeValor(2, modulo.vezes(cem).divididoPor(base));
        }
        Valor soma;
        for (int64_t i = f->posicao(), n = f->quantidade(); i < n; ++i) {
            if (!f->posicione(i) || !f->leia(item.dados())) {
                MostreErro(QStringLiteral("Erro de leitura em disco ao ler informações de produtos relacionados no cupom "
                                          "fiscal INDEXFIELD ") + indice + QStringLiteral(". Processo abortado!"));
                return false;
            }
            if (item.leia<"INDEXFIELD_CUPOM_MAIN">() != chave) break;
            if (item.leia<"CANCELADO">()) continue;
            Valor preco = item.leia<"PRECO_VENDA">();
            Valor total = item.leia<"TOTAL">();
            const Valor quantidade = item.leia<"QUANTIDADE">();
            if (espalhe) {
                const Valor fator = descacres > Valor() ? cem + percentual : cem - percentual;
                preco = ArredondeValor(3, preco.vezes(fator).divididoPor(cem));
                total = ArredondeValor(2, quantidade.vezes(preco));
            }
            soma += total;
            linhas << registroNFCupons({QStringLiteral("100"), indice, QString::number(item.leia<"TIPOITEM">()),
                                  QString::number(item.leia<"PRODUTO_CODPEMU">()), QString::number(item.leia<"BICO_CODPEMU">()),
                                  ValorToTexto3Dec(preco), ValorToTexto3Dec(quantidade), ValorToTexto(total),
                                  ValorToTexto(item.leia<"DESCACRES_ITEM">()), QString::number(item.leia<"NUMERO_ITEM">()),
                                  QString::number(item.leia<"VENDEDOR_CODPEMU">())});
            algum = true;
        }
        if (!espalhe || !algum) continue;
        // The cents the rounding left are taken up a thousandth of the unit price at a time.
        Valor falta = c.leia<"TOTAL">().corte(2) - soma;
        const Valor centavo = Valor::deBruto(100), milesimo = Valor::deBruto(10);
        for (int volta = 0; falta != Valor() && volta < 100000; ++volta) {
            for (QString& l : linhas) {
                if (falta == Valor()) break;
                QStringList campos;
                SepareCampos(DelimitadorCampos, l, campos);
                if (campos.size() < 11 || campos.at(0) != QLatin1String("100")) continue;
                Valor preco = TextoToValor3Dec(campos.at(5));
                if (falta > Valor()) {
                    preco += milesimo;
                    falta -= centavo;
                } else {
                    preco -= milesimo;
                    falta += centavo;
                }
                campos[5] = ValorToTexto3Dec(preco);
                campos[7] = ValorToTexto(ArredondeValor(2, TextoToValor3Dec(campos.at(6)).vezes(preco)));
                l = registroNFCupons(campos);
            }
        }
    }
    return algum;
}

void EmissaoNFCupons::MarqueCupons(int32_t numero, int32_t numero2, int32_t dia) {
    for (const QString& e : ListaCF) {
        const int32_t chave = ChaveDaEntrada(e);
        if (chave <= 0) continue;
        RegCupomDA da;
        ClearCupomDadosAdicionais(da);
        ReturnCupomDadosAdicionais(chave, da);
        da.grave<"INDEXFIELD">(chave);
        da.grave<"NUMERO_NOTA">(numero);
        da.grave<"NUMERO_NOTA2">(numero2);
        da.grave<"DATA_NOTA">(dia);
        SaveCupomDadosAdicionais(da);
    }
}

bool EmissaoNFCupons::EnvieRequisicaoNF() {
    EstadoMain& m = frmMain();
    QStringList linhas;
    if (!MonteRequisicao(linhas)) return false;
    if (ModeloNF != 1) return EnvieRequisicaoPasta(linhas);
    if (!m.BDCommConectado) {
        MostreErro(QStringLiteral("O protocolo responsável pela comunicação com o servidor (COMM) não está ativo !\rVerifique "
                                  "suas configurações e tente novamente."));
        return false;
    }
    const QString arquivo = caminho(m.PastaTemp, QStringLiteral("NFSCF-ECF") + QString::number(m.NumeroPDV) + u'-' +
                                                     ReturnDigitosAleatorios(22) + QStringLiteral(".REQ"));
    if (!SalveListaComControle(linhas, arquivo, 2, 12)) {
        informeNFCupons(QStringLiteral("Erro em disco ao criar arquivo TEMPORÁRIO de requisição em \"") + arquivo +
                QStringLiteral("\"!\rVerifique suas conexões de rede e tente novamente."));
        return false;
    }
    QString resp, arquivoResposta;
    const bool atendida = EnvieCOMM && EnvieCOMM(arquivo, resp, arquivoResposta);
    m.ProcessandoFechar();
    if (!atendida) {
        TfrmMyTimerDialog_MostreOk(QStringLiteral("ERRO NO ATENDIMENTO DA REQUISIÇÃO"),
                                   resp.trimmed().isEmpty()
                                       ? QStringLiteral("NÃO HOUVE RESPOSTA DO SERVIDOR (TIME-OUT). VERIFIQUE SE O MESMO ESTÁ "
                                                        "ATIVO E DISPONÍVEL PARA EMISSÃO DE NOTAS.")
                                       : resp,
                                   10);
        return false;
    }
    const QString mensagem = ReturnCampo(0, DelimitadorCampos, resp);
    const int32_t numero = ReturnCampo(1, DelimitadorCampos, resp).trimmed().toInt();
    const QString chave = ReturnCampo(2, DelimitadorCampos, resp).trimmed();
    TfrmMyTimerDialog_MostreOk(QStringLiteral("REQUISIÇÃO ATENDIDA COM SUCESSO"), mensagem, 5);
    // The coupons are replaced once the invoice has a number and a key, whether or not its
    // DANFE came back: a coupon left unmarked could be invoiced a second time.
    if (!chave.isEmpty() && numero > 0) {
        MarqueCupons(numero, numero, DataToDiaSerial(relogio().agora().date().toString(QStringLiteral("dd/MM/yyyy"))));
        const QString documento = ReturnSoDigitos(CNPJ);
        const QStringList recibo = ComprovanteNFeSubstituicao(Cliente, documento, chave, numero, m.ColunasECF);
        const QString temporario =
            caminho(m.PastaTemp, relogio().agora().toString(QStringLiteral("yyyyMMddHHmmss")) + QStringLiteral(".TMP"));
        if (GraveArquivoTexto(temporario, recibo.join(QStringLiteral("\r\n")))) {
            ImprimaRelatorioNFeSubstituicao(temporario);
            QFile::remove(temporario);
        }
    }
    if (!arquivoResposta.isEmpty() && QFile::exists(arquivoResposta)) {
        TfrmMyTimerDialog_MostreOk(QStringLiteral("VISUALIZAÇÃO DO DANFE"),
                                   QStringLiteral("Tecle ENTER para exibição do DANFE.\r\rO documento pode demorar alguns "
                                                  "segundos para aparecer em sua tela. Aguarde pacientemente..."),
                                   0);
        const QString pdf = arquivoResposta + QStringLiteral(".PDF");
        QFile::remove(pdf);
        if (QFile::rename(arquivoResposta, pdf)) AbraPDFNFeSubstituicao(pdf);
    }
    return true;
}

bool EmissaoNFCupons::LerServerCON() {
    QStringList linhas;
    PastaRequisicoesServidor.clear();
    PastaRespostasServidor.clear();
    TempoLimiteServidor = 30;
    if (!CarregueArquivoTexto(encontreArquivo(frmMain().PastaDados, QStringLiteral("SERVER.CON")), linhas)) return false;
    const QString pasta = linhas.value(0).trimmed();
    const int limite = linhas.value(1).trimmed().toInt();
    if (limite > 0) TempoLimiteServidor = limite;
    if (pasta.isEmpty()) return false;
    PastaRequisicoesServidor = comBarra(caminho(pasta, QStringLiteral("REQ")));
    PastaRespostasServidor = comBarra(caminho(pasta, QStringLiteral("RESP")));
    return true;
}

void EmissaoNFCupons::CadastreClienteRecebido(int32_t codigoPemu, const QString& codigo) {
    RegCliente c;
    LimpeRegistroCliente(c);
    c.grave<"INDEXFIELD">(ReturnNextCodCliente());
    c.grave<"CODIGOPEMU">(codigoPemu);
    c.grave<"CODIGO">(Valor::deInteiro(ReturnSoDigitos(codigo).left(15).toLongLong()));
    c.grave<"NOME">(Cliente.trimmed().left(45));
    c.grave<"RAZAOSOCIAL">(Cliente.trimmed().left(60));
    if (!Logradouro.trimmed().isEmpty()) {
        c.grave<"LOGRADOURO">((Tipo.trimmed() + u' ' + Logradouro.trimmed()).left(45));
        c.grave<"NUMERO">(Numero.trimmed().toInt());
        c.grave<"COMPLEMENTO">(Compl.trimmed().left(15));
        c.grave<"BAIRRO">(Bairro.trimmed().left(25));
        c.grave<"CIDADE">(Cidade.trimmed().left(25));
        c.grave<"UF">(UF.trimmed().left(2));
        c.grave<"CEP">(CEP.trimmed().left(10));
    }
    c.grave<"TELEFONE">(Telefone.trimmed().left(25));
    if (c.leia<"INDEXFIELD">() > 0) SalveIndicesCliente(c);
}

bool EmissaoNFCupons::EnvieRequisicaoPasta(const QStringList& linhas) {
    EstadoMain& m = frmMain();
    const QString nome = QStringLiteral("(P)NFSCF-") + TfrmServer::GereIDRequisicao();
    const QString req = PastaRequisicoesServidor + nome, resp = PastaRespostasServidor + nome;
    const QString ret = resp + QStringLiteral(".RET"), espelho = resp + QStringLiteral(".RDPPEMU");
    ExibaEsperaServidor();
    const auto fim = [&](bool r) {
        QFile::remove(req + QStringLiteral(".REQ"));
        QFile::remove(espelho);
        FecheEsperaServidor();
        return r;
    };
    for (const QString& a : {req + QStringLiteral(".TTT"), req + QStringLiteral(".REQ"), ret, resp + QStringLiteral(".NF")})
        QFile::remove(a);
    if (!SalveListaComControle(linhas, req + QStringLiteral(".TTT"), 2, 12) ||
        !RenomeieArquivo(req + QStringLiteral(".TTT"), req + QStringLiteral(".REQ"))) {
        QFile::remove(req + QStringLiteral(".TTT"));
        informeNFCupons(QStringLiteral("Erro em disco ao criar arquivo de requisição em \"") + PastaRequisicoesServidor +
                        QStringLiteral("\"!\rVerifique suas conexões de rede e tente novamente."));
        return fim(false);
    }
    const qint64 limiteMs = qint64(TempoLimiteServidor) * 1000;
    qint64 decorrido = 0;
    bool cancelada = false;
    while (!QFile::exists(ret)) {
        if (decorrido > limiteMs) break;
        if (EsperaCancelada && EsperaCancelada()) {
            cancelada = true;
            break;
        }
        if (AguardeServidor)
            AguardeServidor(250);
        else
            AguardeMilissegundos(250);
        decorrido += 250;
    }
    // A late answer counts as none: the operator was told, and it stays where it came.
    if (cancelada) {
        informeNFCupons(QStringLiteral("Requisição CANCELADA pelo usuário."));
        return fim(false);
    }
    if (!QFile::exists(ret)) {
        informeNFCupons(QStringLiteral("TIMEOUT - Requisição NÃO atendida! Verifique as conexões com o servidor e tente "
                                       "novamente."));
        return fim(false);
    }
    QStringList r;
    const bool lida = CarregueListaComControle(ret, r, 2, 12);
    QFile::remove(ret);
    if (!lida) {
        informeNFCupons(QStringLiteral("Erro ao validar resposta do servidor! Tente novamente."));
        return fim(false);
    }
    if (r.value(0).trimmed() != QLatin1String("OK")) {
        informeNFCupons(r.join(QStringLiteral("\r")));
        return fim(false);
    }
    if (r.size() < 7) {
        informeNFCupons(QStringLiteral("Arquivo de resposta do servidor inválido!"));
        return fim(false);
    }
    MarqueCupons(r.at(2).trimmed().toInt(), r.at(3).trimmed().toInt(), r.at(4).trimmed().toInt());
    if (CODPEMUCliente.trimmed().toInt() < 1 && r.at(5).trimmed().toInt() > 0)
        CadastreClienteRecebido(r.at(5).trimmed().toInt(), r.at(6));
    if (!QFile::exists(espelho)) {
        informeNFCupons(QStringLiteral("Arquivo espelho da nota fiscal (RDPPEMU) emitida não encontrado!"));
        return fim(false);
    }
    m.ProcessandoFechar();
    FecheEsperaServidor();
    return fim(LerLayoutImpressaoRelatorio(espelho));
}

bool LerLayoutImpressaoRelatorio(const QString& arquivo) {
    QStringList linhas;
    if (!QFile::exists(arquivo) || !CarregueArquivoTexto(arquivo, linhas)) return false;
    ImpressoraRelatorio& imp = impressoraRelatorio();
    const auto chave = [&linhas](const char* nome, int padrao) {
        const QString k = QString::fromLatin1(nome);
        for (const QString& l : linhas)
            if (l.trimmed().startsWith(k, Qt::CaseInsensitive)) {
                const int v = l.trimmed().mid(k.size()).trimmed().toInt();
                return v > 0 ? v : padrao;
            }
        return padrao;
    };
    imp.LinhasPagina = chave("TAMANHOQDELINHAS=", 66);
    imp.Colunas = chave("TAMANHOQDECOLUNAS=", 80);
    imp.CaracteresPorPolegada = chave("FONTETAMANHOPADRAO=", imp.CaracteresPorPolegada);
    imp.Titulo = QFileInfo(arquivo).completeBaseName();
    if (!imp.Abra()) return false;
    int pagina = 0;
    for (const QString& l : linhas) {
        if (!l.startsWith(u'#')) continue;
        QStringList f;
        SepareCampos(DelimitadorCampos, l.mid(1), f);
        const int linha = f.value(0).trimmed().toInt(), coluna = f.value(1).trimmed().toInt();
        if (linha < 1 || coluna < 1) continue;
        // A line past the page's rows is on a later page.
        const int paginaDaLinha = (linha - 1) / imp.LinhasPagina;
        while (pagina < paginaDaLinha) {
            imp.NovaPagina();
            ++pagina;
        }
        imp.Imprima(linha - paginaDaLinha * imp.LinhasPagina, coluna, f.value(2));
    }
    return imp.Feche();
}

QStringList ComprovanteNFeSubstituicao(const QString& nome, const QString& documento, const QString& chave,
                                       int32_t numero, int colunas) {
    const int largura = colunas > 0 ? colunas : 40;
    const auto linha = [largura](const QString& t) { return t.leftJustified(largura, u' ', true); };
    const QString titulo = QStringLiteral("EMISSAO DE NOTA FISCAL ELETRONICA");
    QStringList r;
    r << linha(QString((largura - titulo.size()) / 2 > 0 ? (largura - titulo.size()) / 2 : 0, u' ') + titulo);
    r << QString(largura, u'=');
    r << linha(QStringLiteral("CLIENTE : ") + nome);
    const QString tipo = documento.size() == 14 ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    r << linha(tipo.leftJustified(8, u' ') + QStringLiteral(": ") + FormateCPFCNPJ(documento));
    r << linha(QStringLiteral("NUM.NFe : ") + QString::number(numero));
    r << linha(QStringLiteral("CHAVE DE: ") + chave.mid(0, 30));
    r << linha(QStringLiteral("ACESSO    ") + chave.mid(30, 30));
    int p = 60;
    do {
        r << linha(QString(10, u' ') + chave.mid(p, 30));
        p += 30;
    } while (p < chave.size());
    r << QString(largura, u' ');
    return r;
}
