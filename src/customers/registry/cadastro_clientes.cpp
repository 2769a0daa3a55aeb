#include "customers/registry/cadastro_clientes.h"

#include "common/estado.h"
#include "common/mensagens.h"
#include "common/operador.h"
#include "common/texto.h"
#include "common/valores.h"
#include "registry/clientes/clientes.h"
#include "customers/registry/manutencao_clientes.h"
#include "registry/arquivos_cadastros.h"

#include <memory>

namespace {

using C = CadastroClientes::Campo;
using M = CadastroClientes::Marca;

bool soDigitosCadastro(const QString& t) {
    if (t.isEmpty()) return false;
    for (QChar c : t)
        if (!c.isDigit()) return false;
    return true;
}

}  // namespace

QString ProximoCodigoCliente() {
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(ArquivoIndiceCodigosClientes(), RegCodigoCliente::Tamanho);
    RegCodigoCliente e;
    const int64_t n = a ? a->quantidade() : -1;
    if (n <= 0 || !a->posicione(n - 1) || !a->leia(e.dados())) return QStringLiteral("0000000000001");
    return IntToStrZeros(13, e.leia<"CHAVE">().parteInteira() + 1);
}

void CadastroClientes::mensagem(const QString& texto) { MostreMensagem(texto); }

void CadastroClientes::FormShow() {
    modo(false);
    ListeClientesNaLista();
    if (!lista_.isEmpty()) selecione(0);
}

void CadastroClientes::ListeClientesNaLista() {
    VerifiqueIndicesClientes();
    lista_.clear();
    selecionado_ = -1;
    std::unique_ptr<ArquivoRegistros> a = AbraCadastro(ArquivoIndiceNomesClientes(), RegIndiceNomeCliente::Tamanho);
    if (!a) return;
    const int64_t n = a->quantidade();
    int falhas = 0;
    RegIndiceNomeCliente e;
    for (int64_t i = 0; i < n; ++i) {
        if (!a->posicione(i) || !a->leia(e.dados())) {
            ++falhas;
            continue;
        }
        lista_.append({e.leia<"NOME">(), IntToStrZeros(13, e.leia<"CODIGO">().parteInteira()), e.leia<"INDEXFIELD">()});
    }
    if (!lista_.isEmpty()) selecionado_ = 0;
    if (falhas > 0) mensagem(QString::number(falhas) + " Não Foram Listados Devido a Erros em Disco!");
}

void CadastroClientes::selecione(int linha) {
    if (linha < 0 || linha >= lista_.size()) return;
    selecionado_ = linha;
    modo(false);
    ExibaCliente(lista_.at(linha).indice);
}

bool CadastroClientes::PodePesquisar() {
    if (!ocupado) return true;
    mensagem(QStringLiteral("O sistema está ocupado criando a lista de clientes. Aguarde alguns segundos antes de "
                            "efetuar a pesquisa!"));
    return false;
}

bool CadastroClientes::Pesquise(CampoBusca campo, QString& busca, bool& proximo) {
    if (lista_.isEmpty()) return false;
    busca = busca.trimmed();
    if (campo == CampoBusca::Nome) {
        if (busca.isEmpty()) {
            mensagem(QStringLiteral("Entre com o Nome/Razão Social a Ser Pesquisado."));
            return false;
        }
        for (int i = proximo ? selecionado_ + 1 : 0; i >= 0 && i < lista_.size(); ++i)
            if (lista_.at(i).nome.contains(busca)) {
                selecione(i);
                proximo = true;
                return true;
            }
        proximo = false;
        mensagem("Fim de Pesquisa Por \"" + busca + "\"");
        return false;
    }
    bool numero = !busca.isEmpty();
    for (QChar c : busca) numero = numero && c.isDigit();
    if (!numero) {
        mensagem(QStringLiteral("Código de Identificação do Cliente Inválido!"));
        return false;
    }
    busca = busca.rightJustified(13, '0');
    for (int i = 0; i < lista_.size(); ++i)
        if (lista_.at(i).codigo == busca) {
            selecione(i);
            return true;
        }
    mensagem("Código de Identificação \"" + busca + "\" Não Encontrado!");
    return false;
}

QString CadastroClientes::Total() const {
    return lista_.size() == 1 ? QStringLiteral("1 cliente cadastrado.  ")
                              : QString::number(lista_.size()) + " clientes cadastrados.  ";
}

void CadastroClientes::limpe() {
    campos_.clear();
    marcas_.clear();
    desabilitados_.clear();
    campos_[C::Situacao] = QStringLiteral("0");
    cod_ = QStringLiteral("00000000");
    codigoPemu_ = 0;
    const EstadoMain& e = frmMain();
    if (!e.Cidade.isEmpty()) campos_[C::Cidade] = e.Cidade;
    if (!e.UF.isEmpty()) campos_[C::UF] = e.UF;
}

void CadastroClientes::ExibaCliente(int32_t indice) {
    RegCliente r;
    if (!ReturnCliente_ByIndex(r, indice)) {
        mensagem(QStringLiteral("Não foi possível abrir as informações do cliente selecionado!"));
        return;
    }
    limpe();
    cod_ = IntToStrZeros(8, r.leia<"INDEXFIELD">());
    codigoPemu_ = r.leia<"CODIGOPEMU">();
    campos_[C::Codigo] = IntToStrZeros(13, r.leia<"CODIGO">().parteInteira());
    campos_[C::Nome] = r.leia<"NOME">();
    campos_[C::RazaoSocial] = r.leia<"RAZAOSOCIAL">();
    desabilitados_ << C::Saldo;
    campos_[C::Placa] = TireMascara(r.leia<"PLACA">());
    campos_[C::CEP] = TireMascara(r.leia<"CEP">());
    campos_[C::CNPJ] = TireMascara(r.leia<"CNPJ">());
    campos_[C::CPF] = TireMascara(r.leia<"CPF">());
    campos_[C::Odometro] = IntToStrZeros(8, r.leia<"ODOMETRO">());
    campos_[C::Situacao] = QString::number(r.leia<"SITUACAO">());
    if (r.leia<"NUMERO">() > 0) campos_[C::Numero] = QString::number(r.leia<"NUMERO">());
    campos_[C::Logradouro] = r.leia<"LOGRADOURO">();
    campos_[C::Compl] = r.leia<"COMPLEMENTO">();
    campos_[C::Bairro] = r.leia<"BAIRRO">();
    campos_[C::Cidade] = r.leia<"CIDADE">();
    campos_[C::UF] = r.leia<"UF">();
    campos_[C::Tel] = r.leia<"TELEFONE">();
    campos_[C::Fax] = r.leia<"FAX">();
    campos_[C::Contato] = r.leia<"CONTATO">();
    campos_[C::IE] = r.leia<"IE">();
    campos_[C::Saldo] = ValorToTextoMilhar(2, r.leia<"SALDO">().corte(2));
    campos_[C::Limite] = ValorToTextoMilhar(2, r.leia<"LIMITE">().corte(2));
    marcas_[M::PrecoDiferenciado] = r.leia<"PRECODIFERENCIADO">();
    marcas_[M::VendaApenasPlacasCadastradas] = r.leia<"APENASPLACASCADASTRADAS">();
    marcas_[M::PlacaObrigatoria] = r.leia<"PLACAOBRIGATORIA">();
    marcas_[M::KmObrigatorio] = r.leia<"KMOBRIGATORIO">();
}

void CadastroClientes::definaTexto(Campo c, const QString& t) {
    const bool maiusculas = c != C::Situacao && c != C::Saldo && c != C::Limite;
    campos_[c] = maiusculas ? t.toUpper() : t;
}

void CadastroClientes::CodigoExit() {
    const QString t = campos_.value(C::Codigo).trimmed();
    if (t.isEmpty()) campos_[C::Codigo] = ProximoCodigoCliente();
    else if (soDigitosCadastro(t)) campos_[C::Codigo] = t.rightJustified(13, '0');
    else mensagem(QStringLiteral("Código de Identificação do Cliente Inválido!"));
}

void CadastroClientes::OdometroExit() {
    campos_[C::Odometro] = IntToStrZeros(8, TextoToInteiro(campos_.value(C::Odometro)));
}

void CadastroClientes::ValorExit(Campo c) {
    campos_[c] = ValorToTextoMilhar(2, TextoToValor(campos_.value(c)));
}

bool CadastroClientes::valide() {
    const QString codigo = campos_.value(C::Codigo).trimmed();
    if (!soDigitosCadastro(codigo) || codigo.size() > 15) {
        mensagem(QStringLiteral("Código de Identificação do Cliente Inválido!"));
        return false;
    }
    if (TextoToInteiro(cod_) == 0 && ReturnIndexCliente_ByCodigo(TextoInteiroToValor(codigo)) != 0) {
        mensagem(QStringLiteral("O Código de Identificação Digitado Já Está Sendo Utilizado Por Outro CLIENTE!"));
        return false;
    }
    if (campos_.value(C::Nome).size() <= 2) {
        mensagem(QStringLiteral("Entre com o Nome Completo do Cliente/Razão Social!"));
        return false;
    }
    return true;
}

void CadastroClientes::preencha(RegCliente& r) const {
    r.grave<"CODIGOPEMU">(codigoPemu_);
    r.grave<"CODIGO">(TextoInteiroToValor(campos_.value(C::Codigo).trimmed()));
    r.grave<"NOME">(PrimeiraLetraMaiuscula(campos_.value(C::Nome)));
    r.grave<"RAZAOSOCIAL">(campos_.value(C::RazaoSocial));
    r.grave<"LOGRADOURO">(campos_.value(C::Logradouro));
    r.grave<"COMPLEMENTO">(campos_.value(C::Compl));
    r.grave<"BAIRRO">(campos_.value(C::Bairro));
    r.grave<"CIDADE">(campos_.value(C::Cidade));
    r.grave<"UF">(campos_.value(C::UF));
    r.grave<"CONTATO">(campos_.value(C::Contato));
    r.grave<"TELEFONE">(campos_.value(C::Tel));
    r.grave<"FAX">(campos_.value(C::Fax));
    r.grave<"IE">(campos_.value(C::IE));
    r.grave<"CEP">(campos_.value(C::CEP));
    r.grave<"PLACA">(campos_.value(C::Placa));
    r.grave<"CNPJ">(campos_.value(C::CNPJ));
    r.grave<"CPF">(campos_.value(C::CPF));
    r.grave<"NUMERO">(TextoToInteiro(campos_.value(C::Numero)));
    r.grave<"ODOMETRO">(TextoToInteiro(campos_.value(C::Odometro)));
    r.grave<"SITUACAO">(int16_t(TextoToInteiro(campos_.value(C::Situacao))));
    r.grave<"LIMITE">(TextoToValor(campos_.value(C::Limite)));
    r.grave<"PRECODIFERENCIADO">(marcas_.value(M::PrecoDiferenciado));
    r.grave<"APENASPLACASCADASTRADAS">(marcas_.value(M::VendaApenasPlacasCadastradas));
    r.grave<"PLACAOBRIGATORIA">(marcas_.value(M::PlacaObrigatoria));
    r.grave<"KMOBRIGATORIO">(marcas_.value(M::KmObrigatorio));
}

void CadastroClientes::btnSaveClick() {
    if (!editando_) return;
    if (ocupado) {
        mensagem(QStringLiteral("O sistema está ocupado criando a lista de clientes. Aguarde alguns segundos antes de "
                                "gravar as novas informações!"));
        return;
    }
    if (configClientes().CadastroSoGerencial) {
        MostreInformacao(QStringLiteral("Informações cadastrais só podem ser editadas à partir do módulo GERENCIAL!"));
        return;
    }
    if (!valide()) return;
    const int32_t indice = TextoToInteiro(cod_);
    if (indice != 0) {
        // An edit starts from the stored record, so that what the form does not show (type,
        // group, options, the balance to its last decimal) stays, and rewrites it in place: the
        // customer is never missing from the file.
        RegCliente r;
        if (!ReturnCliente_ByIndex(r, indice)) {
            mensagem(QStringLiteral("Erro ao Atualizar Informações em Disco!"));
            return;
        }
        const Valor codigoAntigo = r.leia<"CODIGO">();
        const QString nomeAntigo = r.leia<"NOME">();
        preencha(r);
        TravaCadastro trava(QStringLiteral("CLIENTES"));
        RegCodigoCliente codigo;
        codigo.grave<"CHAVE">(r.leia<"CODIGO">());
        codigo.grave<"INDEXFIELD">(indice);
        codigo.grave<"CODIGOPEMU">(r.leia<"CODIGOPEMU">());
        codigo.grave<"NOME">(r.leia<"NOME">());
        RegIndiceNomeCliente nome;
        nome.grave<"NOME">(r.leia<"NOME">());
        nome.grave<"CODIGO">(r.leia<"CODIGO">());
        nome.grave<"INDEXFIELD">(indice);
        if (!trava.obtida() || GraveRegistroCadastro(ArquivoClientes(), r) != 0 ||
            !RemovaIndiceCodigoCliente(codigoAntigo, indice) || !RemovaIndiceNomeCliente(nomeAntigo, indice) ||
            InsiraIndiceNomeCliente(nome) != 0 || InsiraIndiceCodigoCliente(codigo) != 0) {
            mensagem(QStringLiteral("Erro ao Atualizar Informações em Disco!"));
            return;
        }
        if (selecionado_ >= 0 && selecionado_ < lista_.size() && lista_[selecionado_].indice == indice) {
            lista_[selecionado_].nome = r.leia<"NOME">();
            lista_[selecionado_].codigo = IntToStrZeros(13, r.leia<"CODIGO">().parteInteira());
        }
    } else {
        RegCliente r;
        LimpeRegistroCliente(r);
        preencha(r);
        r.grave<"SALDO">(TextoToValor(campos_.value(C::Saldo)));
        const int32_t novo = ReturnNextCodCliente();
        if (novo < 1) {
            mensagem(QStringLiteral("Erro ao Salvar Informações em Disco!"));
            return;
        }
        r.grave<"INDEXFIELD">(novo);
        cod_ = IntToStrZeros(8, novo);
        if (SalveIndicesCliente(r) != 0) {
            mensagem(QStringLiteral("Erro ao Salvar Informações em Disco!"));
            return;
        }
        lista_.append({r.leia<"NOME">(), IntToStrZeros(13, r.leia<"CODIGO">().parteInteira()), novo});
        std::stable_sort(lista_.begin(), lista_.end(),
                         [](const Item& a, const Item& b) { return a.nome.localeAwareCompare(b.nome) < 0; });
        for (int i = 0; i < lista_.size(); ++i)
            if (lista_[i].indice == novo) selecionado_ = i;
    }
    modo(false);
}

void CadastroClientes::btnNewClick() {
    if (editando_) return;
    if (configClientes().ClientesSoImportados) {
        mensagem(QStringLiteral("Novos clientes só poderão ser cadastrados através de dados importados do escritório!"));
        return;
    }
    limpe();
    modo(true);
}

void CadastroClientes::btnModifyClick() {
    if (editando_) return;
    if (configClientes().CadastroSoGerencial) {
        MostreInformacao(QStringLiteral("Informações cadastrais só podem ser editadas à partir do módulo GERENCIAL!"));
        return;
    }
    if (TextoToInteiro(cod_) == 0) {
        mensagem(QStringLiteral("Nenhum Registro Para Ser Alterado Foi Selecionado!"));
        return;
    }
    desabilitados_.removeAll(C::Codigo);
    desabilitados_.removeAll(C::Nome);
    if (configClientes().ClientesSoImportados) desabilitados_ << C::Codigo << C::Nome;
    modo(true);
}

void CadastroClientes::btnCancelClick() {
    if (!editando_) return;
    modo(false);
    if (selecionado_ >= 0) ExibaCliente(lista_.at(selecionado_).indice);
}

void CadastroClientes::Esc() { btnCancelClick(); }

void CadastroClientes::btnDelClick() {
    if (editando_) return;
    if (configClientes().CadastroSoGerencial) {
        MostreInformacao(QStringLiteral("Informações cadastrais só podem ser editadas à partir do módulo GERENCIAL!"));
        return;
    }
    if (ocupado) {
        mensagem(QStringLiteral("O sistema está ocupado criando a lista de clientes. Aguarde alguns segundos antes de "
                                "eliminar informações!"));
        return;
    }
    if (selecionado_ < 0 || selecionado_ >= lista_.size()) {
        mensagem(QStringLiteral("Selecione um Cliente Válido Para Ser Eliminado!"));
        return;
    }
    EmitaBipe();
    PedidoOperador p;
    p.tipo = TipoPedido::Pergunta;
    p.texto = "Deseja Realmente Excluir o Cliente \"" + PrimeirasMaiusculas(lista_.at(selecionado_).nome) + "\"?";
    p.botoes = {QStringLiteral("Sim"), QStringLiteral("Não")};
    if (operador().responda(p).codigo != mrYes) return;
    if (ExcluaCliente(lista_.at(selecionado_).indice) != 0) {
        mensagem(QStringLiteral("Alguns Erros em Disco Ocorreram ao Eliminar o Cliente Selecionado!"));
        return;
    }
    lista_.removeAt(selecionado_);
    limpe();
    if (selecionado_ >= lista_.size()) selecionado_ = int(lista_.size()) - 1;
    if (selecionado_ >= 0) ExibaCliente(lista_.at(selecionado_).indice);
}
