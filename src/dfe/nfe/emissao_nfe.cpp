#include "dfe/nfe/emissao_nfe.h"

#include "common/arquivo_texto.h"
#include "common/arquivos.h"
#include "common/caminhos.h"
#include "common/documentos.h"
#include "common/estado.h"
#include "common/ibge.h"
#include "common/mensagens.h"
#include "common/texto.h"
#include "common/valores.h"
#include "coupon/buffer_documento.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/escolha_clientes.h"
#include "data/records/arquivo_registros.h"
#include "data/records/layouts_cupom.h"
#include "data/records/registros_ordenados.h"
#include "dfe/fila/configuracao_dfe.h"
#include "dfe/fila/dfe_estacao.h"
#include "registry/produtos/produtos.h"
#include "registry/produtos/produtos_fiscais.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace {

struct LayoutCFOP {
    static constexpr int Tamanho = 108;
    static constexpr CampoRegistro Campos[] = {
        {"CODIGO", 0, campo::Int32},
        {"DELETED", 4, campo::Booleano},
        {"DESCRICAO", 5, campo::Texto(102)},
    };
};
using RegCFOP = Registro<LayoutCFOP>;

constexpr int MaximoNatureza = 60;
const QChar SeparadorCampoNFe(0xFE);

QString campoNFe(const QString& valor) { return SeparadorCampoNFe + valor + SeparadorCampoNFe; }

// The NF-e's certificate as the back office's options name it; the options' "not configured" mark
// is no certificate.
QString serieCertificadoNFe() {
    const QString s = configDFe().NFeNumeroSerieCertificado.trimmed();
    return s.startsWith(QStringLiteral("NÃO CONFIGURADO")) ? QString() : s;
}

// Letters of a recipient's state registration make it exempt: "0".
QString inscricaoComoNumero(const QString& ie) {
    const QString t = ie.trimmed();
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? QString::number(n) : QStringLiteral("0");
}

}  // namespace

PedidoXMLDFe NFe_PedidoDaEmissao(const TextosEmissaoNFe& t, int32_t serie) {
    const QStringList cabecalho = t.cabecalho.split(u'\r');
    PedidoXMLDFe p;
    p.serie = serie;
    p.cfop = cabecalho.value(2).toInt();
    p.naturezaOperacao = cabecalho.value(3);
    p.destinatario = t.destinatario;
    return p;
}

QString NFe_PastaNFe() { return comBarra(caminho(frmMain().PastaPDV, QStringLiteral("NFE"))); }

int32_t ReturnNumeroUltimaNFe(int32_t serie) {
    QStringList l;
    if (LeiaArquivoTexto(NFe_PastaNFe() + QStringLiteral("NUMERO_ULTIMA_NFE.") + QString::number(serie), l) !=
            LeituraArquivo::Ok ||
        l.isEmpty())
        return 0;
    return std::max(0, TextoToInteiro(l.first().trimmed()));
}

bool GraveNumeroUltimaNFe(int32_t numero, int32_t serie) {
    QDir().mkpath(NFe_PastaNFe());
    return GraveArquivoTexto(NFe_PastaNFe() + QStringLiteral("NUMERO_ULTIMA_NFE.") + QString::number(serie),
                             QString::number(numero));
}

QString ReturnArquivoNFe(int32_t chaveCupom, int32_t numero) {
    return NFe_PastaNFe() + IntToStrZeros(8, chaveCupom) + u'_' + IntToStrZeros(8, numero);
}

QString ReturnChaveAcessoNFe(const RegCupom& cupom) {
    const QString arquivo =
        encontreArquivo(ReturnArquivoNFe(cupom.leia<"INDEXFIELD">(), cupom.leia<"NUMERO_COO">()) + QStringLiteral(".CHA"));
    QStringList l;
    if (!QFile::exists(arquivo) || LeiaArquivoTexto(arquivo, l) != LeituraArquivo::Ok || l.isEmpty()) return {};
    const QString chave = ReturnSoDigitos(l.first());
    return chave.size() > 10 ? chave : QString();
}

QString NFe_PastaEmitidas() { return comBarra(caminho(frmMain().PastaDados, QStringLiteral("NFE_EMITIDAS"))); }

QString ReturnNaturezaCFOP(int32_t cfop) {
    const EstadoMain& m = frmMain();
    QString arquivo = encontreArquivo(m.PastaPrograma, QStringLiteral("CFOP.DAT"));
    if (!QFile::exists(arquivo)) arquivo = encontreArquivo(m.PastaDados, QStringLiteral("CFOP.DAT"));
    if (!QFile::exists(arquivo)) return QString();
    auto a = abraArquivoRegistros(arquivo, RegCFOP::Tamanho, ModoAbertura::Leitura);
    RegCFOP r;
    if (!a || BusqueRegistroPorChave(*a, cfop, r) < 0 || r.leia<"CODIGO">() != cfop || r.leia<"DELETED">())
        return QString();
    return r.leia<"DESCRICAO">().left(MaximoNatureza);
}

bool SalveArquivoUTF8(const QString& arquivo, const QString& texto) {
    // Written beside and moved over the old file: a failed write leaves the old one whole.
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(texto.toUtf8());
    return f.commit() && QFile::exists(arquivo);
}

EmissaoNFe::EmissaoNFe(int32_t numero, int32_t serie, const BufferDocumento& documento, EmissorNFe emissor)
    : numero_(numero), serie_(serie), documento_(documento), emissor_(std::move(emissor)) {
    CFOP = QStringLiteral("5102");
    NaturezaOperacao = QStringLiteral("VENDA A VISTA");
    ambiente_ = QFile::exists(encontreArquivo(frmMain().PastaDados, QStringLiteral("PRODUCAO_NFE.ON"))) ? 1 : 2;
}

QString EmissaoNFe::lblNumeroNFe() const { return IntToStrZeros(8, numero_); }
QString EmissaoNFe::lblSerieNFe() const { return IntToStrZeros(3, serie_); }
QString EmissaoNFe::pnAmbiente() const {
    return ambiente_ == 1 ? QStringLiteral("SISTEMA EM MODO: PRODUÇÃO") : QStringLiteral("SISTEMA EM MODO: HOMOLOGAÇÃO");
}

void EmissaoNFe::PreenchaDestinatarioDaVenda() {
    const int32_t codigo = documento_.cabecalho().leia<"CLIENTE_COD">();
    RegCliente c;
    if (codigo <= 0 || !ReturnCliente_ByIndex(c, codigo)) return;
    DestinatarioEmissaoNFe& d = Destinatario;
    d.Nome = c.leia<"NOME">();
    d.CpfCnpj = (!c.leia<"CPF">().trimmed().isEmpty() ? c.leia<"CPF">() : c.leia<"CNPJ">()).trimmed();
    d.IE = c.leia<"IE">().trimmed().isEmpty() ? QStringLiteral("ISENTO") : c.leia<"IE">().trimmed();
    d.Logradouro = c.leia<"LOGRADOURO">();
    d.Numero = QString::number(c.leia<"NUMERO">());
    d.Complemento = c.leia<"COMPLEMENTO">();
    d.Bairro = c.leia<"BAIRRO">();
    d.Cidade = c.leia<"CIDADE">();
    d.UF = c.leia<"UF">();
    d.CEP = ReturnSoDigitos(c.leia<"CEP">());
    SaiaUF();
}

void EmissaoNFe::LimpeDestinatario() {
    const QString nome = Destinatario.Nome;
    Destinatario = DestinatarioEmissaoNFe();
    Destinatario.Nome = nome;
    cliente_ = RegCliente();
}

void EmissaoNFe::NomeAlterado() {
    clienteEscolhido_ = false;
    nomeModificado_ = true;
    LimpeDestinatario();
}

void EmissaoNFe::AssumaCliente(int32_t indice) {
    if (!ReturnCliente_ByIndex(cliente_, indice)) {
        MostreInformacao(QStringLiteral("Não Foi Possível Ler Informações Sobre Este Cliente!"));
        Destinatario.Nome.clear();
        LimpeDestinatario();
        return;
    }
    const RegCliente& c = cliente_;
    DestinatarioEmissaoNFe& d = Destinatario;
    d.Nome = c.leia<"NOME">();
    const bool cnpj = !c.leia<"CNPJ">().trimmed().isEmpty();
    rotuloCpfCnpj_ = cnpj ? QStringLiteral("CNPJ") : QStringLiteral("CPF");
    d.CpfCnpj = cnpj ? c.leia<"CNPJ">() : c.leia<"CPF">();
    d.IE = c.leia<"IE">().trimmed().isEmpty() ? QStringLiteral("ISENTO") : c.leia<"IE">();
    d.Logradouro = c.leia<"LOGRADOURO">();
    d.Numero = c.leia<"NUMERO">() > 0 ? QString::number(c.leia<"NUMERO">()) : QString();
    d.Complemento = c.leia<"COMPLEMENTO">();
    d.Bairro = c.leia<"BAIRRO">();
    d.Cidade = c.leia<"CIDADE">();
    d.UF = c.leia<"UF">();
    d.CEP = ReturnSoDigitos(c.leia<"CEP">());
    clienteEscolhido_ = true;
    SaiaUF();
}

void EmissaoNFe::ProcureCliente() {
    EstadoMain& m = frmMain();
    QString texto = Destinatario.Nome.trimmed();
    if (!nomeModificado_) {
        foco = CampoEmissaoNFe::CpfCnpj;
        return;
    }
    if (texto.isEmpty()) return;
    if (configClientes().DigitoVerificadorCodigo) {
        const QString semHifen = QString(texto).remove(u'-');
        if (!semHifen.isEmpty() && ReturnSoDigitos(semHifen) == semHifen) texto = semHifen;
    }
    int32_t indice = -1;
    if (ReturnSoDigitos(texto) == texto) {
        m.MostrarStatus(QStringLiteral("Procurando Cliente, Aguarde..."));
        indice = ReturnIndexCliente_ByCodigo(Valor::deInteiro(texto.toLongLong()));
        m.MostrarStatus(QString());
        if (indice <= 0) MostreInformacao(QStringLiteral("Cliente código ") + texto + QStringLiteral(" não encontrado!"));
    } else {
        m.MostrarStatus(QStringLiteral("Procurando cliente, aguarde..."));
        indice = EscolhaCliente(texto);
        m.MostrarStatus(QString());
    }
    if (indice <= 0) {
        Destinatario.Nome.clear();
        LimpeDestinatario();
    } else {
        AssumaCliente(indice);
    }
    nomeModificado_ = false;
}

void EmissaoNFe::EntreCpfCnpj() { Destinatario.CpfCnpj = ReturnSoDigitos(Destinatario.CpfCnpj); }

void EmissaoNFe::MudeCpfCnpj() {
    const QString digitos = ReturnSoDigitos(Destinatario.CpfCnpj);
    rotuloCpfCnpj_ = CPFCNPJValido(digitos) ? ReturnTipoDocumento(digitos) : QStringLiteral("CPF/CNPJ");
}

void EmissaoNFe::SaiaCpfCnpj() {
    const QString digitos = ReturnSoDigitos(Destinatario.CpfCnpj);
    if (CPFCNPJValido(digitos)) {
        Destinatario.CpfCnpj = FormateCPFCNPJ(digitos);
        rotuloCpfCnpj_ = ReturnTipoDocumento(digitos);
        return;
    }
    MostreInformacao(QStringLiteral("CPF/CNPJ inválido!"));
    Destinatario.CpfCnpj.clear();
}

void EmissaoNFe::SaiaIE() {
    if (Destinatario.IE.trimmed().isEmpty()) Destinatario.IE = QStringLiteral("ISENTO");
}

void EmissaoNFe::SaiaCFOP() {
    const int32_t cfop = CFOP.trimmed().toInt();
    if (cfop <= 0 || !NaturezaOperacao.trimmed().isEmpty()) return;
    EstadoMain& m = frmMain();
    m.MostrarStatus(QStringLiteral("Verificando CFOP..."));
    NaturezaOperacao = ReturnNaturezaCFOP(cfop);
    m.MostrarStatus(QString());
}

namespace {

// The first digit of an outgoing CFOP says where the goods go: 5 within the state, 6 to another.
// The right one for the recipient's state; a null character when the CFOP is no such code or a
// state is unknown.
QChar digitoCFOPDoDestino(const QString& cfop, const QString& ufDestino) {
    const QString uf = ufDestino.trimmed().toUpper();
    const QString estacao = frmMain().UF.trimmed().toUpper();
    if (cfop.size() != 4 || (cfop[0] != u'5' && cfop[0] != u'6') || !UFValida(uf) || !UFValida(estacao)) return {};
    return uf == estacao ? u'5' : u'6';
}

}  // namespace

void EmissaoNFe::SaiaUF() {
    QString cfop = CFOP.trimmed();
    const QChar certo = digitoCFOPDoDestino(cfop, Destinatario.UF);
    if (certo.isNull() || cfop[0] == certo) return;
    cfop[0] = certo;
    CFOP = cfop;
}

CampoEmissaoNFe EmissaoNFe::ValideDestinatario() {
    const DestinatarioEmissaoNFe& d = Destinatario;
    const QString documento = ReturnSoDigitos(d.CpfCnpj);
    const QString tipo = documento.size() == 11 ? QStringLiteral("CPF") : documento.size() == 14 ? QStringLiteral("CNPJ") : QString();
    const QChar digitoDestino = digitoCFOPDoDestino(CFOP.trimmed(), d.UF);
    const bool destinoInterestadual = digitoDestino == u'6';
    const bool cfopInterno = !digitoDestino.isNull() && CFOP.trimmed().startsWith(u'5');
    struct Regra {
        bool falha;
        CampoEmissaoNFe campo;
        QString mensagem;
    };
    const Regra regras[] = {
        {CFOP.trimmed().toInt() <= 0, CampoEmissaoNFe::CFOP, QStringLiteral("Informe o CFOP para continuar.")},
        {NaturezaOperacao.trimmed().isEmpty(), CampoEmissaoNFe::NaturezaOperacao,
         QStringLiteral("Informe a natureza da operação para continuar.")},
        {NaturezaOperacao.size() < 5, CampoEmissaoNFe::NaturezaOperacao,
         QStringLiteral("A natureza da operação deve ter no mínimo 5 caracteres.")},
        {d.Nome.trimmed().isEmpty(), CampoEmissaoNFe::NomeCliente, QStringLiteral("Informe o nome do destinatário.")},
        {documento.isEmpty(), CampoEmissaoNFe::CpfCnpj, QStringLiteral("Informe o CPF/CNPJ do destinatário.")},
        {!CPFCNPJValido(documento), CampoEmissaoNFe::CpfCnpj,
         QStringLiteral("Informe o ") + tipo + QStringLiteral(" do destinatário.")},
        {d.IE.trimmed().isEmpty(), CampoEmissaoNFe::IE, QStringLiteral("Informe a inscrição estadual do destinatário.")},
        {d.Logradouro.trimmed().isEmpty(), CampoEmissaoNFe::Logradouro, QStringLiteral("Informe o logradouro do destinatário.")},
        {d.Bairro.trimmed().isEmpty(), CampoEmissaoNFe::Bairro, QStringLiteral("Informe o bairro do destinatário.")},
        {d.Cidade.trimmed().isEmpty(), CampoEmissaoNFe::Cidade, QStringLiteral("Informe a Cidade do destinatário.")},
        {d.UF.trimmed().isEmpty(), CampoEmissaoNFe::UF, QStringLiteral("Informe a UF do destinatário.")},
        {!UFValida(d.UF.trimmed().toUpper()), CampoEmissaoNFe::UF, QStringLiteral("UF inválida.")},
        {d.CEP.trimmed().isEmpty(), CampoEmissaoNFe::CEP, QStringLiteral("Informe o CEP do destinatário.")},
        // The authority refuses an internal CFOP to another state (and the reverse).
        {cfopInterno && destinoInterestadual, CampoEmissaoNFe::CFOP,
         QStringLiteral("O destinatário é de outro estado (") + d.UF.trimmed().toUpper() +
             QStringLiteral(").\rInforme um CFOP de operação interestadual (iniciado por 6).")},
        {!cfopInterno && !digitoDestino.isNull() && !destinoInterestadual, CampoEmissaoNFe::CFOP,
         QStringLiteral("O destinatário é deste estado.\rInforme um CFOP de operação interna (iniciado por 5).")},
    };
    for (const Regra& r : regras) {
        if (!r.falha) continue;
        MostreErro(r.mensagem);
        foco = r.campo;
        return r.campo;
    }
    return CampoEmissaoNFe::Nenhum;
}

bool EmissaoNFe::MonteTextos(TextosEmissaoNFe& t, QString& faltantes) const {
    const EstadoMain& m = frmMain();
    const QChar cr(u'\r');
    const DestinatarioEmissaoNFe& d = Destinatario;
    t = TextosEmissaoNFe();
    faltantes.clear();

    QString itens;
    Valor desconto;
    int linha = 0;
    const QVector<RegCupomProduto> produtos = documento_.itens();
    // The buffer hands over the used slots only.
    for (const RegCupomProduto& item : produtos) {
        if (item.leia<"CANCELADO">()) continue;
        const int32_t codigo = item.leia<"PRODUTO_COD">();
        RegProduto p;
        if (!ReturnProdutoMain_ByIndex(codigo, p) || p.leia<"INDEXFIELD">() != codigo) {
            faltantes += item.leia<"PRODUTO_DESC">() + cr;
            continue;
        }
        const Valor descAcres = item.leia<"DESCACRES_ITEM">();
        const Valor descontoItem = descAcres < Valor() ? Valor() - descAcres : Valor();
        desconto += descontoItem;
        const Valor total = item.leia<"TOTAL">();
        const Valor aliquota = item.leia<"ALIQUOTA_ICMS">();
        // 998,00 and 999,00 are the codes of an item outside the tax and of an exempt one: no rate.
        const bool comICMS = aliquota > Valor() && aliquota < Valor::deInteiro(998);
        const Valor icms = comICMS ? total.vezes(aliquota).divididoPor(Valor::deInteiro(100)) : Valor();
        const QString zero = QStringLiteral("0,00");
        QString l;
        l += campoNFe(QString::number(++linha));
        l += campoNFe(QString::number(item.leia<"TIPOITEM">()));
        l += campoNFe(ValorToTextoLargura(14, item.leia<"PRODUTO_CODBARRAS">()));
        l += campoNFe(p.leia<"DESCRICAO">().trimmed());
        l += campoNFe(QString::number(p.leia<"CODIGONCM">().parteInteira()));
        l += campoNFe(QString::number(p.leia<"CODIGOANP">().parteInteira()));
        l += campoNFe(QString::number(ReturnCSTProduto(p)));
        l += campoNFe(ReturnSiglaUnidade(p.leia<"UNIDADE">()).trimmed());
        l += campoNFe(ValorToTexto3Dec(item.leia<"QUANTIDADE">()));
        l += campoNFe(ValorToTexto3Dec(item.leia<"PRECO_VENDA">()));
        l += campoNFe(ValorToTexto(descontoItem));
        l += campoNFe(ValorToTexto(total));
        l += campoNFe(comICMS ? ValorToTexto(aliquota) : zero);
        l += campoNFe(comICMS ? ValorToTexto(total) : zero);
        l += campoNFe(comICMS ? ValorToTexto(icms) : zero);
        l += campoNFe(comICMS ? QStringLiteral("100,00") : zero);
        for (int k = 0; k < 3; ++k) l += campoNFe(zero);
        itens += l + QStringLiteral("\r\n");
    }
    if (!faltantes.isEmpty()) return false;

    const QString numero = QString::number(numero_);
    t.cabecalho = QStringList{numero,
                              QString::number(serie_),
                              QString::number(CFOP.trimmed().toInt()),
                              NaturezaOperacao.trimmed(),
                              QString::number(configDFe().NFeRegimeTributario),
                              ambiente_ == 1 ? QStringLiteral("T") : QStringLiteral("F"),
                              QStringLiteral("PEMUPDV v.") + m.VersaoSistema,
                              serieCertificadoNFe(),
                              m.PastaPrograma + QStringLiteral("SCHEMAS\\"),
                              numero,
                              EstadoMain::MD5DoTexto(QCoreApplication::applicationFilePath())}
                      .join(cr);
    const QString uf = m.UF.trimmed().toUpper();
    t.emitente = QStringList{m.NomeFantasia,
                             m.RazaoSocial,
                             ReturnSoDigitos(m.CNPJ),
                             ReturnSoDigitos(FormateInscricaoEstadual(
                                 uf, Valor::deInteiro(ReturnSoDigitos(m.InscricaoEstadual).left(18).toLongLong()))),
                             m.Logradouro,
                             // The station's own address, not a number made up for every company.
                             configDFe().EmitenteNumero.trimmed(),
                             configDFe().EmitenteComplemento.trimmed(),
                             m.Bairro,
                             QString::number(ReturnCodigoIBGE_Municipio(m.Cidade, uf, true)),
                             m.Cidade,
                             uf,
                             ReturnSoDigitos(configDFe().EmitenteCEP),
                             ReturnSoDigitos(configDFe().EmitenteTelefone)}
                     .join(cr);
    t.destinatario = QStringList{d.Nome.trimmed(),
                                 ReturnSoDigitos(d.CpfCnpj),
                                 inscricaoComoNumero(d.IE),
                                 d.Logradouro.trimmed(),
                                 QString::number(d.Numero.trimmed().toInt()),
                                 d.Complemento.trimmed(),
                                 d.Bairro.trimmed(),
                                 QString::number(ReturnCodigoIBGE_Municipio(d.Cidade.trimmed(), d.UF.trimmed().toUpper(), true)),
                                 d.Cidade.trimmed(),
                                 d.UF.trimmed(),
                                 ReturnSoDigitos(d.CEP)}
                         .join(cr);
    t.itens = itens;
    const RegCupom c = documento_.cabecalho();
    t.totais = QStringList{QString::number(c.leia<"NUMERO_COO">()),
                           c.leia<"DATA">(),
                           c.leia<"HORA">(),
                           QString::number(m.NumeroPDV),
                           ValorToTexto(desconto),
                           ValorToTexto(c.leia<"TOTAL">())}
                   .join(cr);
    return true;
}

void EmissaoNFe::Emita() {
    if (emitindo_ || resultado_ != 0) return;
    if (ValideDestinatario() != CampoEmissaoNFe::Nenhum) return;
    emitindo_ = true;
    const struct Fim {
        bool& f;
        ~Fim() { f = false; }
    } fim{emitindo_};
    // Without the product file nothing can be sent; the operator learns why F4 did nothing.
    if (!QFile::exists(encontreArquivo(frmMain().PastaDados, QStringLiteral("PRODUTOS.DAT")))) {
        MostreErro(QStringLiteral("Não foi possível abrir o cadastro de produtos (PRODUTOS.DAT).\rEmissão da NFe abortada."));
        return;
    }
    if (serieCertificadoNFe().trimmed().isEmpty()) {
        MostreErro(QStringLiteral("O número de série do certificado digital não foi especificado.\rVerifique se o "
                                  "certificado digital foi selecionado corretamente no PemuGas em: Utilitários > "
                                  "Configurações > Nota Fiscal Eletrônica"));
        resultado_ = -1;
        return;
    }
    if (configDFe().NFeRegimeTributario <= 0) {
        MostreErro(QStringLiteral("O regime tributário de emissão da NFe não foi especificado.\rVerifique a "
                                  "configuração no PemuGas em: Utilitários > Configurações > Nota Fiscal Eletrônica"));
        resultado_ = -1;
        return;
    }
    TextosEmissaoNFe textos;
    QString faltantes;
    if (!MonteTextos(textos, faltantes)) {
        MostreErro(QStringLiteral("Foi(ram) encontrado(s) o(s) seguinte(s) erro(s): \rNão foi possível retornar os "
                                  "dados dos seguintes produtos\r") +
                   faltantes + QStringLiteral("\r\rEmissão da NFe abortada."));
        return;
    }
    chave_.clear();
    xml_.clear();
    QString chave, xml, mensagens;
    if (!emissor_ || !emissor_(textos, chave, xml, mensagens)) {
        if (!mensagens.trimmed().isEmpty()) MostreErro(mensagens);
        resultado_ = -1;
        return;
    }
    // The key names a file: its digits only. The XML says it is UTF-8, and so is the file.
    const QString pasta = NFe_PastaEmitidas();
    QDir().mkpath(pasta);
    SalveArquivoUTF8(pasta + ReturnSoDigitos(chave) + QStringLiteral(".XML"), xml);
    chave_ = chave;
    xml_ = xml;
    resultado_ = 1;
}

void EmissaoNFe::Retorne() {
    if (!emitindo_) resultado_ = -1;
}
