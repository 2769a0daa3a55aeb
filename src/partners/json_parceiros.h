#pragma once
// JSON of the partner services that the helper program carries: a reader that keeps the members
// of an object in the order the service wrote them (some replies are read by position), bounded
// in size and depth, and a writer that escapes every text it puts between double quotes.
#include <QString>

#include <utility>
#include <vector>

struct NoJSON {
    enum class Tipo { Nulo, Booleano, Numero, Texto, Lista, Objeto };
    Tipo tipo = Tipo::Nulo;
    QString texto;  // a text's value; a number or a boolean as written
    std::vector<std::pair<QString, NoJSON>> membros;  // an object's, in order
    std::vector<NoJSON> itens;                          // a list's

    bool objeto() const { return tipo == Tipo::Objeto; }
    bool lista() const { return tipo == Tipo::Lista; }
    // The member of that name, compared without regard to case; null when missing.
    const NoJSON* membro(const QString& nome) const;
    // A scalar as text (a text's value, a number or boolean as written); empty for the rest.
    QString valorTexto() const;
};

inline constexpr int LimiteTamanhoJSON = 1 << 20;
inline constexpr int LimiteProfundidadeJSON = 32;

// False for text that is no JSON, that has anything but blanks after the value, or that passes
// the limits.
bool LeiaJSON(const QString& texto, NoJSON& raiz);

// Writes one line of JSON without blanks: the caller opens and closes objects and lists; members
// and items are separated by the writer.
class EscritorJSON {
public:
    EscritorJSON& abraObjeto();
    EscritorJSON& fecheObjeto();
    EscritorJSON& abraLista(const QString& nome = {});  // a member's list when named
    EscritorJSON& fecheLista();
    EscritorJSON& membroObjeto(const QString& nome);     // opens the member's object
    EscritorJSON& texto(const QString& nome, const QString& valor);
    const QString& resultado() const { return saida_; }

    // The text between double quotes, with the escapes JSON asks for.
    static QString Aspas(const QString& valor);

private:
    void separe();
    QString saida_;
    std::vector<bool> primeiro_;
};
