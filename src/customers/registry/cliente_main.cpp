#include "customers/registry/cliente_main.h"

#include "common/dialogs/frmmytimerdialog.h"
#include "common/estado.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "customers/registry/placas_clientes.h"
#include "data/bd.h"
#include "registry/arquivos_cadastros.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

QString textoJSON(const QString& t) {
    QString r = QStringLiteral("\"");
    for (QChar c : t) {
        switch (c.unicode()) {
        case '"': r += QLatin1String("\\\""); break;
        case '\\': r += QLatin1String("\\\\"); break;
        case '\n': r += QLatin1String("\\n"); break;
        case '\r': r += QLatin1String("\\r"); break;
        case '\t': r += QLatin1String("\\t"); break;
        default:
            if (c.unicode() < 0x20) r += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else r += c;
        }
    }
    return r + '"';
}

QString membro(const char* chave, const QString& valorJSON) {
    return '"' + QString::fromLatin1(chave) + QStringLiteral("\":") + valorJSON;
}

QString booleano(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

// A member of the object whatever the case of its key.
QJsonValue chave(const QJsonObject& o, const char* nome) {
    for (auto i = o.begin(); i != o.end(); ++i)
        if (i.key().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) return i.value();
    return {};
}

QString texto(const QJsonObject& o, const char* nome) {
    const QJsonValue v = chave(o, nome);
    if (v.isString()) return v.toString();
    if (v.isDouble()) return QString::number(v.toDouble(), 'f', 0);
    if (v.isBool()) return booleano(v.toBool());
    return {};
}

TEndereco endereco(const QJsonObject& o) {
    return {texto(o, "tipo"),   texto(o, "logradouro"), texto(o, "numero"), texto(o, "complemento"),
            texto(o, "bairro"), texto(o, "cidade"),     texto(o, "uf"),     texto(o, "cep")};
}

Valor inteiro(const QString& t) {
    const QString digitos = ReturnSoDigitos(t);
    return digitos.isEmpty() || digitos.size() > 15 ? Valor() : TextoInteiroToValor(digitos);
}

}  // namespace

QString EnderecoParaJSON(const TEndereco& e) {
    return '{' + membro("tipo", textoJSON(e.tipo)) + ',' + membro("logradouro", textoJSON(e.logradouro)) + ',' +
           membro("numero", textoJSON(e.numero)) + ',' + membro("complemento", textoJSON(e.complemento)) + ',' +
           membro("bairro", textoJSON(e.bairro)) + ',' + membro("cidade", textoJSON(e.cidade)) + ',' +
           membro("uf", textoJSON(e.uf)) + ',' + membro("cep", textoJSON(e.cep)) + '}';
}

QString ClienteMainParaJSON(const TClienteMain& c) {
    QStringList m;
    m << membro("id", QString::number(c.id)) << membro("deleted", booleano(c.deleted))
      << membro("razaoSocial", textoJSON(c.razaoSocial)) << membro("nome", textoJSON(c.nome))
      << membro("cpf_cnpj", textoJSON(c.cpf_cnpj)) << membro("ie", textoJSON(c.ie))
      << membro("email", textoJSON(c.email)) << membro("codigoBarras", textoJSON(ValorToTextoLivre(c.codigoBarras)));
    QStringList placas;
    for (const TPlaca& p : c.placas)
        if (!p.placa.isEmpty()) placas << '{' + membro("placa", textoJSON(p.placa)) + '}';
    if (!placas.isEmpty()) m << membro("placas", '[' + placas.join(',') + ']');
    m << membro("hodometro", ValorToTextoLivre(c.hodometro)) << membro("contato", textoJSON(c.contato))
      << membro("telefone", textoJSON(c.telefone)) << membro("consumo_NFe", booleano(c.consumo_NFe));
    if (c.endCorrespondencia) m << membro("endCorrespondencia", EnderecoParaJSON(*c.endCorrespondencia));
    if (c.endCobranca) m << membro("endCobranca", EnderecoParaJSON(*c.endCobranca));
    m << membro("obs", textoJSON(c.obs));
    return '{' + m.join(',') + '}';
}

bool ClienteMainDeCampos(const QString& t, TClienteMain& c, QString* erro) {
    QJsonParseError falha;
    const QJsonDocument d = QJsonDocument::fromJson(t.toUtf8(), &falha);
    if (!d.isObject()) {
        if (!t.contains(QLatin1String("id"), Qt::CaseInsensitive)) return true;
        if (erro) *erro = "Falha ao converter JSON para o formato Pemu Sistemas: " + falha.errorString();
        return false;
    }
    const QJsonObject o = d.object();
    if (chave(o, "id").isUndefined()) return true;
    c.id = TextoToInteiro(texto(o, "id"));
    c.deleted = texto(o, "deleted").toUpper() == QLatin1String("TRUE");
    c.razaoSocial = texto(o, "razaoSocial");
    c.nome = texto(o, "nome");
    c.cpf_cnpj = texto(o, "cpf_cnpj");
    c.ie = texto(o, "ie");
    c.email = texto(o, "email");
    c.codigoBarras = inteiro(texto(o, "codigoBarras"));
    c.placas = {};
    const QJsonArray placas = chave(o, "placas").toArray();
    for (int i = 0; i < placas.size() && i < TClienteMain::MaximoPlacas; ++i)
        c.placas[size_t(i)].placa = texto(placas.at(i).toObject(), "placa");
    c.hodometro = inteiro(texto(o, "hodometro"));
    c.contato = texto(o, "contato");
    c.telefone = texto(o, "telefone");
    c.consumo_NFe = texto(o, "consumo_NFe").toUpper() == QLatin1String("TRUE");
    const QJsonValue correspondencia = chave(o, "endCorrespondencia"), cobranca = chave(o, "endCobranca");
    c.endCorrespondencia.reset();
    c.endCobranca.reset();
    if (correspondencia.isObject()) c.endCorrespondencia = endereco(correspondencia.toObject());
    if (cobranca.isObject()) c.endCobranca = endereco(cobranca.toObject());
    c.obs = texto(o, "obs");
    return true;
}

bool SalveClienteMain(const TClienteMain& c) {
    RegCliente r;
    LimpeRegistroCliente(r);
    r.grave<"DELETED">(c.deleted);
    r.grave<"RAZAOSOCIAL">(UpperCaseAcentuado(c.razaoSocial));
    r.grave<"NOME">(UpperCaseAcentuado(c.nome));
    r.grave<"CNPJ">(ReturnSoDigitos(c.cpf_cnpj));
    r.grave<"IE">(c.ie);
    r.grave<"CODIGO">(c.codigoBarras);
    r.grave<"CONTATO">(UpperCaseAcentuado(c.contato));
    r.grave<"TELEFONE">(c.telefone);
    r.grave<"OPCOES">(DefinaDigitoOpcaoCliente(0, 3, c.consumo_NFe));
    if (c.endCorrespondencia) {
        const TEndereco& e = *c.endCorrespondencia;
        r.grave<"LOGRADOURO">(UpperCaseAcentuado(e.logradouro));
        r.grave<"BAIRRO">(UpperCaseAcentuado(e.bairro));
        r.grave<"CIDADE">(UpperCaseAcentuado(e.cidade));
        r.grave<"NUMERO">(TextoToInteiro(e.numero));
        r.grave<"COMPLEMENTO">(e.complemento);
        r.grave<"UF">(e.uf);
        r.grave<"CEP">(e.cep);
    }
    r.grave<"CODIGOPEMU">(c.id);
    const int32_t indice = ReturnNextCodCliente();
    if (indice < 1) return false;
    r.grave<"INDEXFIELD">(indice);
    if (r.leia<"CODIGO">() <= Valor() || r.leia<"CNPJ">().trimmed().isEmpty() || r.leia<"NOME">().trimmed().isEmpty())
        return false;
    // A new record: found by its document at once, as by its name and code.
    if (SalveIndicesCliente(r) != 0 || InsiraIndiceCPFCliente(r) != 0) return false;
    for (const TPlaca& p : c.placas) {
        if (p.placa.trimmed().isEmpty()) continue;
        RegPlacaCliente placa;
        placa.grave<"INDEXFIELD">(indice);
        placa.grave<"PLACA">(p.placa.left(8));
        placa.grave<"DESCRICAO">(QStringLiteral("Cadastro automático"));
        SalvePlacaCliente(placa);
    }
    return true;
}

bool ExporteClientesParaBD(const std::function<void(int)>& progresso) {
    Conexao* conexao = &BD().IB_ConnectionSERVER;
    Transacao t(conexao);
    Consulta q(conexao, &t);
    const auto falhe = [&](const QString& etapa) {
        frmMain().BDLog("Erro ao exportar CLIENTES_MAIN (" + etapa + "): " + q.erro().texto(), false);
        t.desfaca();
        TfrmMyTimerDialog::MostreDialogo(QStringLiteral("ALERTA"),
                                         QStringLiteral("Erro SQL ao importar os dados de clientes."), bdOk, mrOk, 0, 0, 0);
        return false;
    };
    if (!t.inicie()) return falhe(QStringLiteral("transação"));
    // Names come from the registry and the back office: bound, never part of the statement. A
    // row keeps the additional document text the synchronisation stored in it.
    q.definaSQL(QStringLiteral(
        "UPDATE OR INSERT INTO CLIENTES_MAIN (INDEXFIELD, CODIGO, NOME, CPF_CNPJ, EMAIL, CONTATO, TIPO_PESSOA, "
        "DATA_CADASTRO, DATA_NASCIMENTO, CLIENTE_CODPEMU, DADOS_ADICIONAIS_DFE) VALUES (:INDEXFIELD, :CODIGO, :NOME, "
        ":CPF_CNPJ, '', :CONTATO, :TIPO_PESSOA, 0, 0, :CLIENTE_CODPEMU, "
        "COALESCE((SELECT DADOS_ADICIONAIS_DFE FROM CLIENTES_MAIN WHERE INDEXFIELD = :INDEXFIELD), '')) "
        "MATCHING (INDEXFIELD)"));
    const qint64 total = QFileInfo(ArquivoClientes()).size() / RegCliente::Tamanho;
    bool ok = true;
    const FimVarredura fim = VarraArquivo<LayoutCliente>(ArquivoClientes(), [&](const RegCliente& c, int64_t i) {
        const bool fisica = !c.leia<"CPF">().trimmed().isEmpty();
        q.parametro("INDEXFIELD", c.chave());
        q.parametro("CODIGO", c.leia<"CODIGO">().parteInteira());
        q.parametro("NOME", c.leia<"NOME">());
        q.parametro("CPF_CNPJ", ReturnSoDigitos(fisica ? c.leia<"CPF">() : c.leia<"CNPJ">()));
        q.parametro("CONTATO", c.leia<"CONTATO">());
        q.parametro("TIPO_PESSOA", fisica ? QStringLiteral("F") : QStringLiteral("J"));
        q.parametro("CLIENTE_CODPEMU", c.leia<"CODIGOPEMU">());
        if (!(ok = q.execute())) return true;
        if (progresso && total > 0) progresso(int(i * 100 / total));
        return false;
    });
    if (!ok) return falhe(QStringLiteral("registro"));
    if (fim == FimVarredura::ErroLeitura) return falhe(QStringLiteral("leitura de CLIENTES.DAT"));
    if (!t.confirme()) return falhe(QStringLiteral("commit"));
    return true;
}

QString ReturnDadosAdicionaisDFeCliente(int32_t codigoPemu) {
    Conexao* conexao = &BD().IB_ConnectionSERVER;
    Transacao t(conexao);
    if (!t.inicie()) return {};
    Consulta q(conexao, &t);
    q.definaSQL(QStringLiteral("SELECT DADOS_ADICIONAIS_DFE FROM CLIENTES_MAIN WHERE CLIENTE_CODPEMU = :CODIGO"));
    q.parametro("CODIGO", codigoPemu);
    const QString texto = q.abra() ? q.campo(QStringLiteral("DADOS_ADICIONAIS_DFE")).texto() : QString();
    t.confirme();
    return texto;
}
